/*
 * Builds the company data window: a caption bar, a tab strip over seven pages, and the Modificar,
 * Guardar and Cerrar buttons. The constructor creates the controls first, then connects the
 * handlers, then loads the data, since the later steps work on widgets that must already exist.
 * Each page comes from its own builder, which lays out framed groups and makes the controls that
 * edit a parameter column through shared creators. Those creators record the control in
 * camposParametros at its column's position, so a column leads straight to its control. Controls
 * made outside them, such as the budget level fields, are reached through their own members. The
 * window also filters events of some children to restrict typing, delete grid rows and follow
 * focus on the level check boxes.
 */
#include "admin/forms/frm_datos_empresa.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "accountinglink/enlace_contable.h"
#include "admin/cuentas_empresa.h"
#include "budget/forms/niveles_contables.h"
#include "platform/dialogs/dialogos.h"
#include "core/forms/formas.h"
#include "core/forms/listas_bd.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stabstrip.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "ui/forms/activacion_ventana.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa {

using controles::sButton;
using controles::sCheck;
using controles::sFrame;
using controles::sLabel;
using controles::sText;

namespace {

// Rows the coupled and exempt grids offer; the retention grid grows as it is edited.
constexpr int kRenglonesLista = 12;

// One general field of the first tab: its caption, the column's length, its help and its kind.
struct CampoGeneral {
    // Slot in RtxtDatosEMPRESA and the number inside the object name, so the entry with 5 becomes
    // "RtxtDatosEMPRESA(5)". It is not the grid row, which follows the order of the table.
    int indice;
    const char* caption;
    // Goes to setMaxLength as it stands. The help text repeats the figure in words, so a change
    // here has to be made there too.
    int largo;
    const char* ayuda;
    // An sText kind, handed to the field's constructor; the R.F.C. entry is the one that does not
    // use plain text.
    int tipo;
};
// Moving an entry moves its row on the page and leaves its slot alone. Slots 0, 14 and 16 of the
// same array are missing here because they are created by hand, next to their buttons or in
// another tab. The postal code handler finds its field by slot 5, so that index must stay with
// this entry.
const CampoGeneral kGenerales[] = {
    {1, "Nombre", 100, "Nombre de la empresa, hasta 100 caracteres.", sText::Texto},
    {2, "Calle y número", 50, "Calle y número, hasta 50 caracteres, ejemplo: AV. JUÁREZ 100", sText::Texto},
    {3, "Referencia", 50, "Referencia, hasta 50 caracteres,  ejemplo: ENTRE HIDALGO Y MORELOS", sText::Texto},
    {4, "Colonia", 30, "Colonia, hasta 30 caracteres,  ejemplo: CENTRO", sText::Texto},
    {5, "Código Postal", 5, "C.P., 5 números, ejemplo: 64000", sText::Texto},
    {6, "Ciudad", 30, "Ciudad, hasta 30 caracteres, ejemplo: MONTERREY", sText::Texto},
    {7, "Estado", 30, "Estado, hasta 30 caracteres, ejemplo: NUEVO LEÓN", sText::Texto},
    {8, "Pais", 10, "País, hasta 10 caracteres, ejemplo: MEXICO", sText::Texto},
    {9, "Teléfono(s)", 40, "Teléfono(s), hasta 40 posiciones, ejemplo: 81 8340 0000", sText::Texto},
    {10, "F a x", 20, "Fax, hasta 20 Posiciones, ejemplo: 81 8340 0001", sText::Texto},
    {11, "Correo (e-mail)", 50, "Correo electrónico, hasta 50 caractares, ejemplo: contacto@municipio.gob.mx", sText::Texto},
    {12, "R.F.C.", 13, "R.F.C., hasta 13 posiciones sin guiones, ejemplo: MMO850101AB1", sText::RFC},
};

const QString kAyudaRuta = QStringLiteral("Ruta de la base de datos del catálogo de cuentas, hasta 50 caracteres.");

// Makes a one-column grid whose single column takes the full width, since the last section is
// stretched. The object name and heading tell the grids apart; the row count is the same at
// creation for each caller.
QTableWidget* ListaCuentas(QWidget* padre, const char* nombre, const QString& titulo)
{
    auto* g = new QTableWidget(kRenglonesLista, 1, padre);
    g->setObjectName(QString::fromLatin1(nombre));
    g->setHorizontalHeaderLabels({titulo});
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->setDefaultSectionSize(20);
    return g;
}

// Returns the frame and points the caller's g at the frame's new layout. Builders reuse one g for
// frame after frame, so a frame's controls must be added before the next call here; afterwards g
// belongs to the new frame and its rows count from 0 again. The layout is owned by the frame, so
// nobody deletes it.
sFrame* Marco(const QString& caption, QWidget* padre, QGridLayout*& g)
{
    auto* f = new sFrame(caption, padre);
    g = new QGridLayout(f);
    g->setContentsMargins(6, 4, 6, 4);
    g->setVerticalSpacing(2);
    return f;
}

// Puts the caption at columna and the field just to its right. With columna 2 the caption lands in
// column 2 and the field in 3, which is how two pairs share one row. The label takes the layout's
// widget as parent, so the layout must already be installed on its frame.
void Fila(QGridLayout* g, int fila, const QString& texto, QWidget* campo, int columna = 0)
{
    g->addWidget(new QLabel(texto, g->parentWidget()), fila, columna);
    g->addWidget(campo, fila, columna + 1);
}

}  // namespace

// The order of the calls matters. CreaControles fills the member pointers that the Conecta steps
// use, and Carga comes after the accounts are prepared. A new control belongs in one of the page
// builders, so that it exists before any handler is connected to it.
frmDatosEMPRESA::frmDatosEMPRESA(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmDatosEMPRESA"));
    setWindowTitle(admin::textos_empresa::kTitulo);
    // Closing the window deletes it, so it has to be created with new, and callers must not keep a
    // plain pointer to it after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("HelpContextID", 1005);
    CreaControles();
    ConectaCambios();
    ConectaReglas();
    ConectaConcentrado();
    ConectaRetenciones();
    // Kept as a callable member, so the file choice can be replaced without touching the code that
    // asks for a file. It runs a modal dialog and gives back the first chosen path, or nullopt
    // when the user cancels or nothing is selected; callers must tell nullopt from a path.
    ElegirArchivo = [this](const QString& titulo, const QString& filtro, const QString& inicial,
                           bool abrir) -> std::optional<QString> {
        QString elegido;
        QFileDialog dlg(this, titulo, inicial, filtro);
        dlg.setAcceptMode(abrir ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        // ReadOnly stops the user from renaming, deleting or creating folders inside the dialog.
        // It applies when opening; when saving, those actions stay available.
        dlg.setOption(QFileDialog::ReadOnly, abrir);
        const QStringList filtros = filtro.split(QStringLiteral(";;"));
        // Qt separates filters with ";;". With "A;;B;;C;;D" the split gives four pieces and D is
        // preselected; with three or fewer the dialog keeps its own first choice. So the order of
        // the filters in the caller's string decides what the user sees first.
        if (abrir && filtros.size() >= 4) dlg.selectNameFilter(filtros[3]);
        if (!inicial.isEmpty()) dlg.selectFile(inicial);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
        return dlg.selectedFiles().first();
    };
    CentraForma(this);
    PreparaCuentas();
    Carga();
    // Created last, after Carga, so an activation change cannot reach CambioActivacion through it
    // while the window is still being built or filled.
    activacion_ = std::make_unique<ui::ActivacionVentana>(this, ui::ActivacionVentana::Aviso::SoloOtrasVentanas,
                                                          [this](bool activa) { CambioActivacion(activa); });
}

// The retention grid's handlers read the masks, members gone before the grid is.
frmDatosEMPRESA::~frmDatosEMPRESA() { ui::DesconectaAlDestruir(this); }

// Returning true swallows the event; falling through to the base class lets the child handle it as
// usual. Widgets are compared by pointer, so a child has to have this window installed as its
// event filter for its branch here to run.
bool frmDatosEMPRESA::eventFilter(QObject* o, QEvent* e)
{
    // Database names are typed with letters and "_" only (a name with digits can still be
    // picked from the list).
    if (o == txtBaseDatosServidorConta->lineEdit() && DescartaTeclaNombreBase(e)) return true;
    // Delete on the coupled and exempt lists removes the row at once.
    for (QTableWidget* g : {FGCuentas, FGCuentaNoValidar})
        if (o == g && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
            // With no current row the index is -1 and nothing is removed, yet the key is still
            // consumed and the grid never sees it.
            if (g->currentRow() >= 0) QuitaRenglonLista(g, g->currentRow());
            return true;
        }
    // k is the zero-based level, matching the index in sCheck1 and not the number in the object
    // name. These branches watch the event without consuming it, so the check box still toggles
    // and moves focus normally.
    for (int k = 0; k < 4; ++k) {
        if (o != sCheck1[size_t(k)]) continue;
        // The key is noted before the widget acts on it, so when a key such as Tab moves the
        // focus, its code is already in teclaNivel_ by the time SalidaNivel runs.
        if (e->type() == QEvent::KeyPress) teclaNivel_ = controles::CodigoTecla(static_cast<QKeyEvent*>(e)->key());
        // Cleared on entry so that a key pressed in one level's box is not taken for a key in the
        // next. If the user then leaves with the mouse and has typed nothing, SalidaNivel finds 0.
        if (e->type() == QEvent::FocusIn) teclaNivel_ = 0;
        if (e->type() == QEvent::FocusOut) SalidaNivel(k, static_cast<QFocusEvent*>(e));
    }
    // While there is no account mask the keys go to the grid untouched; once there is one,
    // TeclaRetenciones decides by its return value whether the grid still gets the key.
    if (o == fgRetenciones && e->type() == QEvent::KeyPress && !mascaraCuenta.isEmpty())
        return TeclaRetenciones(static_cast<QKeyEvent*>(e));
    return QWidget::eventFilter(o, e);
}

// Runs once, from the constructor, and leaves the page frames in marcos in the same order as the
// tabs. All the pages sit in one vertical layout below the strip, so the strip has to be told
// which frame goes with which caption.
void frmDatosEMPRESA::CreaControles()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(admin::textos_empresa::kTitulo);
    raiz->addWidget(NewSkin1);

    sTabStrip1 = new controles::sTabStrip(this, QStringLiteral("sTabStrip1"));
    raiz->addWidget(sTabStrip1);
    // The order of this table is the order of the tabs, and also the index of each page in marcos.
    // Inserting a page in the middle shifts the ones after it, both in marcos and in their object
    // names.
    const std::pair<const char*, QWidget* (frmDatosEMPRESA::*)()> pestanas[] = {
        {"Datos GENERALES", &frmDatosEMPRESA::CreaGenerales},   {"PRODUCTOS", &frmDatosEMPRESA::CreaProductos},
        {"CTAS/INV", &frmDatosEMPRESA::CreaCtasInv},            {"PRESUPUESTOS", &frmDatosEMPRESA::CreaPresupuestos},
        {"COMPORTAMIENTO", &frmDatosEMPRESA::CreaComportamiento}, {"PÓLIZAS", &frmDatosEMPRESA::CreaPolizas},
        {"PERSONALIZABLES", &frmDatosEMPRESA::CreaPersonalizables},
    };
    for (const auto& [caption, crea] : pestanas) {
        QWidget* marco = (this->*crea)();
        // The size is read before the push, so the first page is named Frame(0) and the seventh
        // Frame(6), equal to its index in marcos.
        marco->setObjectName(QStringLiteral("Frame(%1)").arg(marcos.size()));
        marcos.push_back(marco);
        // Stretch 1 gives the page the spare height, while the caption, the tab strip and the
        // buttons keep their own.
        raiz->addWidget(marco, 1);
        sTabStrip1->AgregaTab(QString::fromUtf8(caption), marco);
    }
    // Selected after the loop, once the strip knows its tabs and frames.
    sTabStrip1->setTabActual(1);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    btnMODIFICAR = new sButton(QStringLiteral("&Modificar"), this, QStringLiteral("btnMODIFICAR"));
    btnGUARDAR = new sButton(QStringLiteral("&Guardar"), this, QStringLiteral("btnGUARDAR"));
    btnCERRAR = new sButton(QStringLiteral("&Cerrar"), this, QStringLiteral("btnCERRAR"));
    for (sButton* b : {btnMODIFICAR, btnGUARDAR, btnCERRAR}) botones->addWidget(b);
    raiz->addLayout(botones);
    // Construction leaves Guardar disabled, so the button cannot start a save until other code
    // enables it.
    btnGUARDAR->setEnabled(false);
}

// Creates the field that edits one parameter column and records it in camposParametros. The kind
// of field comes from the class of the column, so the caller does not state it. The position is
// used as an index with no check, so columna must be the exact name of a column in
// kColumnasParametros.
sText* frmDatosEMPRESA::CampoParametro(QWidget* padre, const char* nombre, const char* columna, int largo)
{
    const int pos = admin::PosicionParametro(QLatin1String(columna));
    const admin::ClaseColumna clase = admin::kColumnasParametros[size_t(pos)].clase;
    // Money columns are edited as numbers too: Numero and Dinero give a numeric field with
    // alignment 1, and the remaining classes give a text field with the default alignment.
    const bool numero = clase == admin::ClaseColumna::Numero || clase == admin::ClaseColumna::Dinero;
    auto* t = new sText(padre, QString::fromLatin1(nombre), numero ? sText::Numero : sText::Texto);
    // A largo of 0 or less leaves the field's own default limit in place.
    if (largo > 0) t->setMaxLength(largo);
    if (numero) t->setAlineacion(1);
    // There is one slot per column, so creating a second field for the same column would replace
    // the first one here and leave it on screen but out of reach of this table.
    camposParametros[size_t(pos)] = t;
    return t;
}

// Builds an account editor: a row of level boxes followed by a label, inside one container widget
// that the caller places as a single field. It is recorded twice, by column in camposParametros
// and with its details in camposCuenta. As the help shows, tipo 2 is a cost center; the other
// callers pass 1, an accounting account.
QWidget* frmDatosEMPRESA::CampoCuentaContable(QWidget* padre, const char* nombre, const char* columna, const char* etiqueta,
                                              int tipo)
{
    auto* marco = new QWidget(padre);
    auto* h = new QHBoxLayout(marco);
    h->setContentsMargins(0, 0, 0, 0);
    CampoCuenta c{columna, tipo, {}, nullptr, false};
    // Fills c.cajas, so it must run before the first box is taken below; that step also relies on
    // at least one box having been created.
    h->addWidget(AreaCajasNiveles(marco, c.cajas, QString::fromLatin1(nombre)));
    sText* primera = c.cajas.first();
    primera->resize(160, primera->height());
    primera->setAlineacion(1);
    // The first box accepts up to 50 characters, whatever the number of level boxes beside it.
    primera->setMaxLength(50);
    primera->setHelp(tipo == 2 ? QStringLiteral("Centro de costos para aplicacion contable")
                               : QStringLiteral("Cuenta para aplicacion contable"));
    c.etiqueta = new sLabel(marco, QString::fromLatin1(etiqueta));
    h->addWidget(c.etiqueta, 1);
    // The column is tied to the first box alone. The other boxes of the same account are found
    // through the camposCuenta entry.
    camposParametros[size_t(admin::PosicionParametro(QLatin1String(columna)))] = primera;
    // The entry is added as a copy, so the boxes and the label must be set before this line; a
    // later change to c would not reach the list.
    camposCuenta.push_back(c);
    return marco;
}

// Works like CampoParametro for a check box, with the same need for an exact column name. Many
// callers pass the result straight to the layout and keep no pointer, because camposParametros
// already leads to it.
sCheck* frmDatosEMPRESA::CasillaParametro(QWidget* padre, const char* nombre, const QString& texto, const char* columna)
{
    auto* c = new sCheck(texto, padre, QString::fromLatin1(nombre));
    camposParametros[size_t(admin::PosicionParametro(QLatin1String(columna)))] = c;
    return c;
}

// Two frames side by side, with widths in the proportion 3 to 2: the company's own data on the
// left and the accounting link on the right.
QWidget* frmDatosEMPRESA::CreaGenerales()
{
    auto* m = new QWidget(this);
    auto* v = new QHBoxLayout(m);
    QGridLayout* g = nullptr;
    auto* datos = Marco(QStringLiteral("Datos de la empresa"), m, g);
    int fila = 0;
    // The table fills rows 0 to 11, and fila goes on from there: the logo takes row 12 and the
    // fiscal year row 13. Adding an entry to the table pushes those two down without further
    // changes.
    for (const CampoGeneral& c : kGenerales) {
        auto* t = new sText(datos, QStringLiteral("RtxtDatosEMPRESA(%1)").arg(c.indice), c.tipo);
        t->setMaxLength(c.largo);
        t->setHelp(QString::fromUtf8(c.ayuda));
        RtxtDatosEMPRESA[size_t(c.indice)] = t;
        Fila(g, fila++, QString::fromUtf8(c.caption), t);
    }
    // The postal code takes digits only (kept as text: an empty one stays empty).
    connect(RtxtDatosEMPRESA[5], &sText::KeyPress, this, [](int* tecla) {
        // The handler gets the key by pointer, and setting it to 0 drops it. The control codes 8,
        // 13 and 27 pass, so editing and leaving the field still work; letters and signs do not.
        if (!((*tecla >= '0' && *tecla <= '9') || *tecla == 8 || *tecla == 13 || *tecla == 27)) *tecla = 0;
    });
    // Slot 0 stays out of the table because it shares its cell with a button, and so needs a
    // nested layout in place of Fila.
    RtxtDatosEMPRESA[0] = new sText(datos, QStringLiteral("RtxtDatosEMPRESA(0)"));
    RtxtDatosEMPRESA[0]->setMaxLength(255);
    RtxtDatosEMPRESA[0]->setHelp(kAyudaRuta);
    Buscar2 = new sButton(QStringLiteral("Buscar"), datos, QStringLiteral("Buscar(2)"));
    auto* logo = new QHBoxLayout;
    logo->addWidget(RtxtDatosEMPRESA[0]);
    logo->addWidget(Buscar2);
    g->addWidget(new QLabel(QStringLiteral("Logotipo"), datos), fila, 0);
    g->addLayout(logo, fila++, 1);
    txtAnioEjercicio = CampoParametro(datos, "txtAnioEjercicio", "PAR_AnioEjercicio", 4);
    // A company without a fiscal year stores 0, which is no year: the field shows it empty.
    txtAnioEjercicio->setEditPermiteCero(false);
    Fila(g, fila++, QStringLiteral("Año Ejercicio"), txtAnioEjercicio);
    v->addWidget(datos, 3);

    auto* enlace = Marco(QStringLiteral("Enlace a Vantrel"), m, g);
    chkEnlaceContable = new sCheck(QStringLiteral("Enlace contable"), enlace, QStringLiteral("chkEnlaceContable"));
    g->addWidget(chkEnlaceContable, 0, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Base de datos de\nVantrel:"), enlace), 1, 0);
    RtxtDatosEMPRESA[14] = new sText(enlace, QStringLiteral("RtxtDatosEMPRESA(14)"));
    // The limit is a named constant from the accounting link and not a number of this window, so
    // both sides agree on the length of the path.
    RtxtDatosEMPRESA[14]->setMaxLength(kLargoRutaEnlaceContable);
    RtxtDatosEMPRESA[14]->setHelp(kAyudaRuta);
    RtxtDatosEMPRESA[14]->setToolTip(QStringLiteral("Indique la RUTA de la base de datos de Vantrel"));
    Buscar0 = new sButton(QStringLiteral("Buscar"), enlace, QStringLiteral("Buscar(0)"));
    Buscar0->setToolTip(QStringLiteral("Buscar Ruta del catálogo"));
    auto* ruta = new QHBoxLayout;
    ruta->addWidget(RtxtDatosEMPRESA[14]);
    ruta->addWidget(Buscar0);
    g->addLayout(ruta, 1, 1);
    // The accounting database is a file of its own or a database on a PostgreSQL server.
    chkSQL = new sCheck(QStringLiteral("Servidor PostgreSQL"), enlace, QStringLiteral("chkSQL"));
    g->addWidget(chkSQL, 2, 0, 1, 2);
    txtServidorConta = new sText(enlace, QStringLiteral("txtServidorConta"));
    txtUsuarioServidorConta = new sText(enlace, QStringLiteral("txtUsuarioServidorConta"));
    txtPasswordServidorConta = new sText(enlace, QStringLiteral("txtPasswordServidorConta"));
    // The mode hides the characters on screen only; text() still returns the password as typed.
    txtPasswordServidorConta->setEchoMode(QLineEdit::Password);
    txtBaseDatosServidorConta = new QComboBox(enlace);
    txtBaseDatosServidorConta->setObjectName(QStringLiteral("txtBaseDatosServidorConta"));
    txtBaseDatosServidorConta->setEditable(true);
    // An editable combo is needed first, since lineEdit() is null otherwise. The member must be
    // set as well, because eventFilter dereferences it for each event it receives, and this is the
    // point where events start to arrive.
    txtBaseDatosServidorConta->lineEdit()->installEventFilter(this);
    Fila(g, 3, QStringLiteral("Servidor:"), txtServidorConta);
    Fila(g, 4, QStringLiteral("Usuario:"), txtUsuarioServidorConta);
    Fila(g, 5, QStringLiteral("Contraseña:"), txtPasswordServidorConta);
    Fila(g, 6, QStringLiteral("Base de datos:"), txtBaseDatosServidorConta);
    cmdConectar = new sButton(QStringLiteral("Conectar"), enlace, QStringLiteral("cmdConectar"));
    g->addWidget(cmdConectar, 7, 1);
    // Row 8 is empty and takes the spare height, which keeps the fields together at the top of the
    // frame.
    g->setRowStretch(8, 1);
    v->addWidget(enlace, 2);
    return m;
}

// Three frames stacked in the left column and the document identifiers on the right, spanning the
// three rows.
QWidget* frmDatosEMPRESA::CreaProductos()
{
    auto* m = new QWidget(this);
    auto* v = new QGridLayout(m);
    QGridLayout* g = nullptr;
    auto* cambios = Marco(QStringLiteral("Control de Cambios"), m, g);
    sCheckCambioPartida = CasillaParametro(cambios, "sCheckCambioPartida", QStringLiteral("Requiere clave para cambiar  "),
                                           "PAR_ModificarPartida");
    g->addWidget(sCheckCambioPartida, 0, 0);
    v->addWidget(cambios, 0, 0);

    auto* agrupa = Marco(QStringLiteral("Agrupación o atributos de PRODUCTOS"), m, g);
    auto* texto = new QLabel(QStringLiteral(
        "Seleccione la agrupación que tendrán los productos y el nombre con los que desea que los presente el "
        "sistema. No es necesario manejar los 4 niveles, sólo los que necesite utilizar en el orden que aparecen o "
        "ninguno si no ocupa agrupar los productos."), agrupa);
    texto->setWordWrap(true);
    g->addWidget(texto, 0, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Agrupar productos por:"), agrupa), 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Se conocerán como:"), agrupa), 1, 1);
    const char* niveles[] = {"Lineas", "Sublineas", "SubSublineas", "SubSubSublineas"};
    for (int i = 0; i < 4; ++i) {
        // The arrays start at 0 and the object names at 1: sCheck1[0] is named "sCheck1(1)" and
        // sits in row 2, under the explanation and the headings. Code that looks up a control by
        // name must add one to the index.
        sCheck1[size_t(i)] = new sCheck(QString::fromLatin1(niveles[i]), agrupa, QStringLiteral("sCheck1(%1)").arg(i + 1));
        NombreLINSSS[size_t(i)] = new sText(agrupa, QStringLiteral("NombreLINSSS(%1)").arg(i + 1));
        NombreLINSSS[size_t(i)]->setMaxLength(30);
        g->addWidget(sCheck1[size_t(i)], i + 2, 0);
        g->addWidget(NombreLINSSS[size_t(i)], i + 2, 1);
    }
    v->addWidget(agrupa, 1, 0);

    auto* codigo = Marco(QStringLiteral("Código de PRODUCTOS"), m, g);
    g->addWidget(new QLabel(QStringLiteral("Especifique el tipo y la estructura del  código de los productos."), codigo),
                 0, 0, 1, 2);
    // Two separate check boxes with no button group tying them together here, so the layout itself
    // does not make one clear the other.
    TipoPRODUCTO[0] = new sCheck(QStringLiteral("Numérica"), codigo, QStringLiteral("TipoPRODUCTO(0)"));
    TipoPRODUCTO[1] = new sCheck(QStringLiteral("Alfanumérica"), codigo, QStringLiteral("TipoPRODUCTO(1)"));
    g->addWidget(TipoPRODUCTO[0], 1, 0);
    g->addWidget(TipoPRODUCTO[1], 1, 1);
    RtxtDatosEMPRESA[16] = new sText(codigo, QStringLiteral("RtxtDatosEMPRESA(16)"));
    RtxtDatosEMPRESA[16]->setMaxLength(24);
    RtxtDatosEMPRESA[16]->setHelp(QStringLiteral(
        "Indique el formato para  la clave de los productos. Ejem.  999999 para numéricos o XXXXXXX para "
        "alfanuméricos. hasta 24 dígitos incluyendo espacios"));
    Fila(g, 2, QStringLiteral("Estructura o formato del código"), RtxtDatosEMPRESA[16]);
    v->addWidget(codigo, 2, 0);

    auto* ids = Marco(QStringLiteral("Identificadores de Documentos"), m, g);
    // Each entry holds the object name, the parameter column, the caption and whether the user may
    // edit the value. The three entries with false, SMS, OC and RO, are shown but set read-only.
    const std::tuple<const char*, const char*, const char*, bool> identificadores[] = {
        {"txtIdDoctoSMS", "PAR_IdDoctoSMS", "Solicitud de Mat. y Servicios", false},
        {"txtIdDoctoSolCot", "PAR_IdDoctoSolCot", "Solicitud de Cotización", true},
        {"txtIdDoctoCuadroCot", "PAR_IdDoctoCuadroCot", "Cuadro de Cotizaciones", true},
        {"txtIdDoctoOC", "PAR_IdDoctoOC", "Ordenes de Compra", false},
        {"txtIdDoctoRO", "PAR_IdDoctoRO", "Recibos Oficiales", false},
        {"txtIdDoctoEC", "PAR_IdDoctoEC", "Entradas por Compra", true},
        {"txtIdDoctoRQ", "PAR_IdDoctoRQ", "Requisiciones de Almacen", true},
        {"txtIdDoctoDRQ", "PAR_IdDoctoDRQ", "Dev. de Req. de Almacen", true},
        {"txtIdDoctoOE", "PAR_IdDoctoOE", "Otras Entradas", true},
        {"txtIdDoctoOS", "PAR_IdDoctoOS", "Otras Salidas", true},
        {"txtIdDoctoResguardo", "PAR_IdDoctoResguardo", "Resguardos", true},
        {"txtIdDoctoEtiquetaActivo", "PAR_IdDoctoEtiquetaActivo", "Etiqueta Activos", true},
    };
    int fila = 0;
    for (const auto& [nombre, columna, caption, editable] : identificadores) {
        sText* t = CampoParametro(ids, nombre, columna, 50);
        t->setReadOnly(!editable);
        // Lays the entries out two per row. The fourth entry, with fila 3, goes to row 1 with its
        // caption in column 2 and its field in column 3; the first, with fila 0, goes to row 0,
        // columns 0 and 1.
        Fila(g, fila / 2, QString::fromUtf8(caption), t, (fila % 2) * 2);
        ++fila;
    }
    v->addWidget(ids, 0, 1, 3, 1);
    return m;
}

// The two name fields are not kept in members; they are reached by column through
// camposParametros. The account grid does have one, since eventFilter compares against it to
// handle the Delete key.
QWidget* frmDatosEMPRESA::CreaCtasInv()
{
    auto* m = new QWidget(this);
    auto* v = new QHBoxLayout(m);
    QGridLayout* g = nullptr;
    auto* encargados = Marco(QStringLiteral("Encargados"), m, g);
    Fila(g, 0, QStringLiteral("Control de Inventarios"),
         CampoParametro(encargados, "txtNombreControldeInventarios", "PAR_NombreControlInventarios", 100));
    Fila(g, 1, QStringLiteral("Almacenista"), CampoParametro(encargados, "txtNombreAlmacenista", "PAR_NombreAlmacenista", 100));
    g->setRowStretch(2, 1);
    v->addWidget(encargados, 1);
    auto* cuentas = Marco(QStringLiteral("Cuentas - Para las que hay 4to nivel de Centro de Costo"), m, g);
    FGCuentas = ListaCuentas(cuentas, "FGCuentas", QStringLiteral("Cuenta"));
    g->addWidget(FGCuentas, 0, 0);
    v->addWidget(cuentas, 1);
    return m;
}

// Much of this page is built directly and not through CampoParametro or CasillaParametro: the
// options, the checks and the level fields do not enter camposParametros. Code that walks that
// table will not find them, so they have to be loaded and saved through their members.
QWidget* frmDatosEMPRESA::CreaPresupuestos()
{
    auto* m = new QWidget(this);
    auto* v = new QGridLayout(m);
    QGridLayout* g = nullptr;
    auto* comparar = Marco(QStringLiteral("Comparar"), m, g);
    g->addWidget(new QLabel(QStringLiteral("El importe de Orden de Compra contra:"), comparar), 0, 0);
    const char* opciones[] = {"Presupuesto Mensual", "Presupuesto Acumulado al mes", "Presupuesto Acumulado anual"};
    for (int i = 0; i < 3; ++i) {
        // Radio buttons with the same parent exclude each other in Qt, so the comparar frame is
        // what groups these three. A further option under that parent would join the group.
        optModoComparacionPresupuesto[size_t(i)] =
            ui::Opcion(QString::fromLatin1(opciones[i]), QStringLiteral("optModoComparacionPresupuesto(%1)").arg(i), comparar);
        g->addWidget(optModoComparacionPresupuesto[size_t(i)], i + 1, 0);
    }
    v->addWidget(comparar, 0, 0);

    auto* solicitudes = Marco(QStringLiteral("Validacion en solicitudes de material"), m, g);
    // The check box has no caption because its text does not wrap; the long explanation goes in
    // the label beside it, which does.
    chkCapturaSolicSinPresupuesto = new sCheck(QString(), solicitudes, QStringLiteral("chkCapturaSolicSinPresupuesto"));
    lblCapturaSolicSinPresupuesto = new sLabel(solicitudes, QStringLiteral("lblCapturaSolicSinPresupuesto"));
    lblCapturaSolicSinPresupuesto->setText(QStringLiteral(
        "Permitir capturar solicitudes de material sin presupuesto. Nota: No podrá generarse una orden de compra si "
        "no se define un presupuesto."));
    lblCapturaSolicSinPresupuesto->setWordWrap(true);
    g->addWidget(chkCapturaSolicSinPresupuesto, 0, 0);
    g->addWidget(lblCapturaSolicSinPresupuesto, 0, 1);
    g->setColumnStretch(1, 1);
    sCheckValidarRequisiciones = new sCheck(QStringLiteral("Validar presupuesto en Requisiciones"), solicitudes,
                                            QStringLiteral("sCheckValidarRequisiciones"));
    g->addWidget(sCheckValidarRequisiciones, 1, 0, 1, 2);
    v->addWidget(solicitudes, 1, 0);

    auto* cuentas = Marco(QStringLiteral("Cuentas"), m, g);
    FGCuentaNoValidar = ListaCuentas(cuentas, "FGCuentaNoValidar",
                                     QStringLiteral("Para las que no hay validacion de presupuesto en la salida de almacen"));
    g->addWidget(FGCuentaNoValidar, 0, 0);
    v->addWidget(cuentas, 2, 0);

    auto* formas = Marco(QStringLiteral("Formas de Validacion de Cuentas y Centros de  Costo en Presupuestos"), m, g);
    CheckSoloCuenta = new sCheck(QStringLiteral("Validar solo cuenta contable"), formas, QStringLiteral("CheckSoloCuenta"));
    CheckCuentayCCosto2 = new sCheck(QStringLiteral("Validar cuenta y centro de costos"), formas,
                                     QStringLiteral("CheckCuentayCCosto2"));
    CheckMixto = new sCheck(QStringLiteral("Mixto"), formas, QStringLiteral("CheckMixto"));
    g->addWidget(CheckSoloCuenta, 0, 0, 1, 2);
    g->addWidget(CheckCuentayCCosto2, 1, 0, 1, 2);
    g->addWidget(CheckMixto, 2, 0, 1, 2);
    txtNivelContableDepartamento = new sText(formas, QStringLiteral("txtNivelContableDepartamento"), sText::Numero);
    txtNivelContableParaPartida = new sText(formas, QStringLiteral("txtNivelContableParaPartida"), sText::Numero);
    Fila(g, 3, QStringLiteral("Nivel contable del Departamento"), txtNivelContableDepartamento);
    Fila(g, 4, QStringLiteral("Nivel de LINEA considerado PARTIDA"), txtNivelContableParaPartida);
    g->addWidget(new QLabel(QStringLiteral("Lineas en Cuenta Contable"), formas), 5, 0, 1, 2);
    const char* nombres[] = {"txtNiveldeLINEA", "txtNiveldeSubLINEA", "txtNiveldeSubSubLINEA", "txtNiveldeSubSubSubLINEA"};
    const char* etiquetas[] = {"lblNivelLinea", "lblNivelSubLinea", "lblNivelSubSubLinea", "lblNivelSubSubSubLinea"};
    for (int i = 0; i < 4; ++i) {
        // The four labels start with the same text. They are kept in an array parallel to the
        // fields, so the label at an index belongs to the field at that index.
        lblNivelLinea[size_t(i)] = new sLabel(formas, QString::fromLatin1(etiquetas[i]));
        lblNivelLinea[size_t(i)]->setText(QStringLiteral("Nivel contable de"));
        txtNivelLinea[size_t(i)] = new sText(formas, QString::fromLatin1(nombres[i]), sText::Numero);
        // The levels use rows 6 to 9, and the rows after them are fixed numbers: 10 for the goals
        // check, 11 and 12 for the quarter groups. A fifth level would land on row 10 and needs
        // those three moved.
        g->addWidget(lblNivelLinea[size_t(i)], 6 + i, 0);
        g->addWidget(txtNivelLinea[size_t(i)], 6 + i, 1);
    }
    // Two characters each, so a level goes no higher than 99.
    for (sText* t : {txtNivelContableDepartamento, txtNivelContableParaPartida, txtNivelLinea[0], txtNivelLinea[1],
                     txtNivelLinea[2], txtNivelLinea[3]})
        t->setMaxLength(2);
    chkMetas = new sCheck(QStringLiteral("Utilizar Metas y Actividades"), formas, QStringLiteral("chkMetas"));
    g->addWidget(chkMetas, 10, 0, 1, 2);
    // Builds one quarter group and fills the array passed by reference. The index is the quarter
    // itself: 0 is "Ninguno" and 1 to 4 are the quarters, so the chosen index can be used as the
    // value. nombre names both the box and its buttons, as in "optTrimCaptura" and
    // "optTrimCaptura(3)".
    const auto trimestres = [&](const char* caption, const char* nombre, std::array<QRadioButton*, 5>& opciones) {
        auto* f = new QGroupBox(QString::fromLatin1(caption), formas);
        f->setObjectName(QString::fromLatin1(nombre));
        auto* h = new QHBoxLayout(f);
        const char* textos[] = {"Ninguno", "1", "2", "3", "4"};
        for (int i = 0; i < 5; ++i) {
            // The parent is the group box and not the outer frame. If the ten buttons shared one
            // parent, choosing a quarter in one group would clear the choice in the other.
            opciones[size_t(i)] = ui::Opcion(QString::fromLatin1(textos[i]),
                                             QStringLiteral("%1(%2)").arg(QLatin1String(nombre)).arg(i), f);
            h->addWidget(opciones[size_t(i)]);
        }
        return f;
    };
    fraTrimCaptura = trimestres("Trimestre a capturar avance", "optTrimCaptura", optTrimCaptura);
    fraTrimBlock = trimestres("Trim. bloquedo por no captura", "optTrimBlock", optTrimBlock);
    g->addWidget(fraTrimCaptura, 11, 0, 1, 2);
    g->addWidget(fraTrimBlock, 12, 0, 1, 2);
    v->addWidget(formas, 0, 1, 3, 1);
    return m;
}

// A page of small independent frames in two columns. Some controls are registered by column and
// others, such as the backup paths and the automatic authorization, are held by their members
// alone, so a new one must take the route that matches where its value is stored.
QWidget* frmDatosEMPRESA::CreaComportamiento()
{
    auto* m = new QWidget(this);
    auto* v = new QGridLayout(m);
    QGridLayout* g = nullptr;
    auto* iva = Marco(QStringLiteral("Separar el I.V.A."), m, g);
    g->addWidget(CasillaParametro(iva, "chkSepararIVA", QStringLiteral("Separar el I.V.A."), "PAR_SepararIVA"), 0, 0, 1, 2);
    // The object name of the boxes and the name of the label are passed separately; the column
    // name is what ties the account to its parameter.
    Fila(g, 1, QStringLiteral("Cta I.V.A.:"), CampoCuentaContable(iva, "txtCtaIVA", "PAR_CuentaIVA", "lblCuentaIVA", 1));
    v->addWidget(iva, 0, 0);

    auto* sms = Marco(QStringLiteral("Permitir elaboración de SMS"), m, g);
    g->addWidget(CasillaParametro(sms, "chkNoPermiteSMS", QStringLiteral("No permitir elaborar SMS"), "PAR_NoPermiteSMS"),
                 0, 0, 1, 2);
    Fila(g, 1, QStringLiteral("Mensaje:"), CampoParametro(sms, "txtNoPermiteSMSMensaje", "PAR_NoPermiteSMSMensaje", 255));
    v->addWidget(sms, 1, 0);

    auto* sinRegistro = Marco(QStringLiteral("Permitir Capturar Cuentas y/o Ccostos  no registradas en presupuestos"), m, g);
    g->addWidget(CasillaParametro(sinRegistro, "chkCapturaCtasSinRegEnPptos", QStringLiteral("Permitir"),
                                  "PAR_CapturaCtasSinRegEnPptos"),
                 0, 0);
    v->addWidget(sinRegistro, 2, 0);

    auto* respaldo = Marco(QStringLiteral("Directorios para Respaldo"), m, g);
    // Created directly as text fields, so they have no entry in camposParametros and must be
    // filled and read through these members.
    txtRutaFisicaRespaldo = new sText(respaldo, QStringLiteral("txtRutaFisicaRespaldo"));
    txtRutaLogicaRespaldo = new sText(respaldo, QStringLiteral("txtRutaLogicaRespaldo"));
    txtRutaFisicaRespaldo->setMaxLength(255);
    txtRutaLogicaRespaldo->setMaxLength(255);
    Fila(g, 0, QStringLiteral("Ruta física:"), txtRutaFisicaRespaldo);
    Fila(g, 1, QStringLiteral("Ruta lógica:"), txtRutaLogicaRespaldo);
    v->addWidget(respaldo, 3, 0);

    auto* requeridos = Marco(QStringLiteral("Requeridos al grabar"), m, g);
    chkRFCdelProveedor = CasillaParametro(requeridos, "chkRFCdelProveedor", QStringLiteral("RFC del Proveedor"), "PAR_RFCProveedor");
    g->addWidget(chkRFCdelProveedor, 0, 0);
    v->addWidget(requeridos, 0, 1);

    auto* maximo = Marco(QStringLiteral("Máximo de renglones en captura"), m, g);
    Fila(g, 0, QStringLiteral("Renglones:"), CampoParametro(maximo, "txtMaxRenCapturaSMS", "PAR_MaxRenCapturaSMS", 4));
    v->addWidget(maximo, 1, 1);

    auto* autoriza = Marco(QStringLiteral("Autorizaciones Automaticas"), m, g);
    chkAutorizarPorDireccion = new sCheck(QStringLiteral("Autorización automática por Dirección"), autoriza,
                                          QStringLiteral("chkAutorizarPorDireccion"));
    g->addWidget(chkAutorizarPorDireccion, 0, 0);
    v->addWidget(autoriza, 2, 1);

    auto* almacen = Marco(QStringLiteral("Almacen donde se mandan las entregas directas a dependencia"), m, g);
    TxtAlmacen = CampoParametro(almacen, "TxtAlmacen", "PAR_AlmacenEntregaDirecta", 4);
    // CampoParametro chose the kind from the column's class; this replaces it with a catalog
    // field. The column registration made there stays valid, because the control is the same
    // object.
    TxtAlmacen->setEdit(sText::Catalogo);
    lblUsoEn = new sLabel(almacen, QStringLiteral("lblUsoEn"));
    g->addWidget(TxtAlmacen, 0, 0);
    g->addWidget(lblUsoEn, 0, 1);
    v->addWidget(almacen, 3, 1);

    auto* folio = Marco(QStringLiteral("SMS"), m, g);
    // Nine digits at most, so the largest folio that can be typed, 999999999, still fits a signed
    // 32-bit integer.
    Fila(g, 0, QStringLiteral("Folio inicial:"), CampoParametro(folio, "txtFolioInicialSMS", "PAR_FolioInicialSMS", 9));
    v->addWidget(folio, 4, 1);
    v->setRowStretch(5, 1);
    return m;
}

// Almost entirely parameter checks and account editors, none of which keeps a member: the checks
// are reached through camposParametros and the accounts also through camposCuenta. A new account
// row needs a call with its own column and label name, plus a free grid row.
QWidget* frmDatosEMPRESA::CreaPolizas()
{
    auto* m = new QWidget(this);
    auto* v = new QGridLayout(m);
    QGridLayout* g = nullptr;
    auto* adefas = Marco(QStringLiteral("ADEFAS"), m, g);
    Fila(g, 0, QStringLiteral("Cta. gasto:"), CampoCuentaContable(adefas, "txtCtaADEFAS", "PAR_CtaGastoADEFAS", "lblCuentaADEFAS", 1));
    // The 2 marks this as a cost center, so it gets the cost center help while the expense account
    // above it gets the account help.
    Fila(g, 1, QStringLiteral("C.C.:"), CampoCuentaContable(adefas, "txtCCADEFAS", "PAR_CCGastoADEFAS", "lblCCADEFAS", 2));
    v->addWidget(adefas, 0, 0);

    auto* orden = Marco(QStringLiteral("Generación de Pólizas Cuentas de Orden con CC"), m, g);
    g->addWidget(CasillaParametro(orden, "chkGenPolCtasOrdenConCC", QStringLiteral("Con centro de costo"),
                                  "PAR_GenPolCtasOrdenConCC"),
                 0, 0);
    v->addWidget(orden, 1, 0);

    auto* entradas = Marco(QStringLiteral("Pólizas de ENTRADAS y SALIDAS"), m, g);
    g->addWidget(CasillaParametro(entradas, "chkCuentaAlmacenDeProductos", QStringLiteral("Cuenta del almacén de los productos"),
                                  "PAR_CuentaAlmacenDeProductos"),
                 0, 0);
    g->addWidget(CasillaParametro(entradas, "chkCtaGastoAlmacen", QStringLiteral("Cuenta de gastos en la póliza de entrada"),
                                  "PAR_CtaGastoAlmacen"),
                 1, 0);
    v->addWidget(entradas, 2, 0);

    auto* gastos = Marco(QStringLiteral("Generar Cuentas de Orden de Gastos X comprobar"), m, g);
    g->addWidget(CasillaParametro(gastos, "chkCtasOrdenGtosXComp", QStringLiteral("Generar"), "PAR_CtasOrdenGtosXComp"), 0, 0);
    v->addWidget(gastos, 3, 0);

    auto* facturas = Marco(QStringLiteral(" Captura de Facturas - Generación de Pólizas"), m, g);
    g->addWidget(CasillaParametro(facturas, "chkCapturaFacturas", QStringLiteral("Capturar facturas"), "PAR_CapturaFacturas"),
                 0, 0, 1, 2);
    g->addWidget(CasillaParametro(facturas, "chkIVARecuperacion", QStringLiteral("I.V.A. de recuperación"),
                                  "PAR_IVARecuperacion"),
                 1, 0, 1, 2);
    g->addWidget(CasillaParametro(facturas, "chkCarteraCtaProveedor", QStringLiteral("Cartera en cta. de Proveedor"),
                                  "PAR_CarteraCtaProveedor"),
                 2, 0, 1, 2);
    Fila(g, 3, QStringLiteral("Cta I.V.A. 16%:"), CampoCuentaContable(facturas, "txtCtaIVARecuperacion", "PAR_CtaIVARecuperacion", "lblCuentaIVARecuperacion", 1));
    Fila(g, 4, QStringLiteral("Cta I.V.A. 0%:"), CampoCuentaContable(facturas, "txtCtaIVARecuperacion0", "PAR_CtaIVARecuperacion0", "lblCuentaIVARecuperacion0", 1));
    Fila(g, 5, QStringLiteral("Cta I.V.A. Exc:"), CampoCuentaContable(facturas, "txtCtaIVARecuperacionE", "PAR_CtaIVARecuperacionE", "lblCuentaIVARecuperacionE", 1));
    Fila(g, 6, QStringLiteral("Cta Abono I.V.A.:"),
         CampoCuentaContable(facturas, "txtCtaIVARecuperacionAbono", "PAR_CtaIVARecuperacionAbono", "lblCuentaIVARecuperacionAbono", 1));
    v->addWidget(facturas, 0, 1, 2, 1);

    auto* retenciones = Marco(QStringLiteral("Retenciones en la póliza de cheques"), m, g);
    g->addWidget(CasillaParametro(retenciones, "chkRetencionesEnCheque", QStringLiteral("Retenciones en el cheque"),
                                  "PAR_RetencionesEnCheque"),
                 0, 0, 1, 2);
    g->addWidget(CasillaParametro(retenciones, "chkMomentoPagadoCheque",
                                  QStringLiteral("Generar momento del Pagado en los Cheques"), "PAR_MomentoPagadoCheque"),
                 1, 0, 1, 2);
    Fila(g, 2, QStringLiteral("ISR Honorarios"), CampoCuentaContable(retenciones, "txtCtaISRHonorarios", "PAR_CtaISRHonorarios", "lblCuentaISRHonorarios", 1));
    Fila(g, 3, QStringLiteral("ISR Arrendamientos"),
         CampoCuentaContable(retenciones, "txtCtaISRArrendamientos", "PAR_CtaISRArrendamientos", "lblCuentaISRArrendamientos", 1));
    Fila(g, 4, QStringLiteral("Asimilable a Sueldo"),
         CampoCuentaContable(retenciones, "txtCtaAsimilableSueldo", "PAR_CtaAsimilableSueldo", "lblCuentaAsimilableSueldo", 1));
    Fila(g, 5, QStringLiteral("Otras retenciones"),
         CampoCuentaContable(retenciones, "txtCtaOtrasRetenciones", "PAR_CtaOtrasRetenciones", "lblCuentaOtrasRetenciones", 1));
    // Starts with the same number of rows as the other account grids. Its keys take a different
    // path in eventFilter: they go to TeclaRetenciones, and only when a mask is set.
    fgRetenciones = ListaCuentas(retenciones, "fgRetenciones", QStringLiteral("Cuenta"));
    g->addWidget(fgRetenciones, 6, 0, 1, 2);
    lblCuentaRet = new sLabel(retenciones, QStringLiteral("lblCuentaRet"));
    // A starting text that says what the label is for while no name has been put in it.
    lblCuentaRet->setText(QStringLiteral("Nombre de Cuenta o Centro de Costo"));
    g->addWidget(lblCuentaRet, 7, 0, 1, 2);
    // Starts at row 2 because the invoices frame spans rows 0 and 1; together they stand beside
    // the four frames of the left column.
    v->addWidget(retenciones, 2, 1, 2, 1);
    return m;
}

// Two columns again; the last cell holds a nested grid of four small frames, so they can share the
// space without affecting the rows of the page.
QWidget* frmDatosEMPRESA::CreaPersonalizables()
{
    auto* m = new QWidget(this);
    auto* v = new QGridLayout(m);
    QGridLayout* g = nullptr;
    auto* activos = Marco(QStringLiteral("Etiquetas de Activos fijos"), m, g);
    Fila(g, 0, QStringLiteral("Línea 1"), CampoParametro(activos, "txtEtiquetaActivo1", "PAR_EtiquetaActivo1", 100));
    Fila(g, 1, QStringLiteral("Línea 2"), CampoParametro(activos, "txtEtiquetaActivo2", "PAR_EtiquetaActivo2", 100));
    Fila(g, 2, QStringLiteral("Espacios para iniciar la impresión"),
         CampoParametro(activos, "txtEspaciosInicioEtiquetaActivo", "PAR_EspaciosInicioEtiquetaActivo", 2));
    v->addWidget(activos, 0, 0);

    auto* etiquetas = Marco(QStringLiteral("Nombres de Etiquetas personalizables de SMS"), m, g);
    g->addWidget(new QLabel(QStringLiteral("Nombre Predefinido"), etiquetas), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Nombre Personalizado:"), etiquetas), 0, 1);
    // The position in this list is the index in txtEtiquetas, so reordering it would tie the
    // stored names to different fields. The loop runs over a fixed 10, which must stay equal to
    // the number of entries and fit the array.
    const std::pair<const char*, const char*> nombres[] = {
        {"txtLblDireccion", "Dirección"},           {"txtlblSubDireccion", "SubDirección"},
        {"txtLblDepartamento", "Departamento"},     {"txtlblEntregarEn", "Entregar en"},
        {"txtlblParaUsarEn", "Para usar en"},       {"txtlblSMSOrdinaria", "Ordinaria"},
        {"txtlblSMSUrgente", "Urgente"},            {"txtlblSMSAsignadaOrdinaria", "Asignada Ordinaria"},
        {"txtlblSMSAsignadaUrgente", "Asignada Urgente"}, {"txtlblSMSPorContrato", "Contrato"},
    };
    for (int i = 0; i < 10; ++i) {
        txtEtiquetas[size_t(i)] = new sText(etiquetas, QString::fromLatin1(nombres[i].first));
        txtEtiquetas[size_t(i)]->setMaxLength(50);
        // Row 0 holds the two headings, so entry i goes to row i + 1.
        Fila(g, i + 1, QString::fromUtf8(nombres[i].second), txtEtiquetas[size_t(i)]);
    }
    v->addWidget(etiquetas, 1, 0, 3, 1);

    auto* concentrado = Marco(QStringLiteral("Datos SMS Concentrado"), m, g);
    // Creates a catalog field with its description label and assigns both to the members passed by
    // reference. It captures g by reference as well, so it must be called while g is still the
    // layout of the concentrado frame, before the next call to Marco.
    const auto clave = [&](sText*& campo, const char* nombre, const char* columna, sLabel*& etiqueta, const char* nombreEtiqueta,
                           const QString& caption, int fila) {
        campo = CampoParametro(concentrado, nombre, columna, 4);
        campo->setEdit(sText::Catalogo);
        etiqueta = ui::Etiqueta(concentrado, QString::fromLatin1(nombreEtiqueta));
        // Ties the label to the field, so that the field knows where its description goes.
        campo->setLabel(etiqueta);
        g->addWidget(ui::Rotulo(concentrado, caption), fila, 0);
        g->addWidget(campo, fila, 1);
        g->addWidget(etiqueta, fila, 2);
    };
    clave(txtClaveDire, "txtClaveDire", "PAR_CONClaveDire", lblNomTitDire, "lblNomTitDire", QStringLiteral("Dirección"), 0);
    clave(txtClaveSubDire, "txtClaveSubDire", "PAR_CONClaveSubDire", lblNomTitSubDire, "lblNomTitSubDire",
          QStringLiteral("SubDirección"), 1);
    clave(txtClaveDepa, "txtClaveDepa", "PAR_CONClaveDepa", lblNomTitDepa, "lblNomTitDepa", QStringLiteral("Departamento"), 2);
    clave(txtEntregarEn, "txtEntregarEn", "PAR_CONEntregarEn", lblEntregarEn, "lblEntregarEn", QStringLiteral("Entregar en"), 3);
    clave(txtParaUsarEn, "txtParaUsarEn", "PAR_CONUsarEn", lblParaUsarEn, "lblParaUsarEn", QStringLiteral("Para usar en"), 4);
    txtClaveDire->setHelp(QStringLiteral("Clave de la dirección de área, de 1 a 9999."));
    // Copies the text set on the line above, so the order of these two lines matters.
    txtClaveSubDire->setHelp(txtClaveDire->Help());
    txtClaveDepa->setHelp(QStringLiteral("Clave del centro de costo, de 1 a 9999."));
    txtEntregarEn->setHelp(QStringLiteral("Especifique en donde se utilizará lo solicitado, hasta 250 caracteres."));
    txtParaUsarEn->setHelp(QStringLiteral("Clave del Tipo de Destino:  de 1 a 999. Catálogo <F2> Alfabético  <F3> Numérico."));
    g->setColumnStretch(2, 1);
    v->addWidget(concentrado, 0, 1);

    auto* pie = Marco(QStringLiteral("Pie de pagina para Cuadros de Cotización"), m, g);
    txtPiePagina = new QPlainTextEdit(pie);
    txtPiePagina->setObjectName(QStringLiteral("txtPiePagina"));
    // Registered by hand because no creator makes this kind of control. As a result
    // camposParametros holds text fields, check boxes and this plain text editor, and code that
    // reads or writes its entries must tell them apart by type.
    camposParametros[size_t(admin::PosicionParametro(QStringLiteral("PAR_TextoPiePaginaCuadroCot")))] = txtPiePagina;
    g->addWidget(txtPiePagina, 0, 0);
    v->addWidget(pie, 1, 1);

    auto* varios = new QWidget(m);
    auto* h = new QGridLayout(varios);
    h->setContentsMargins(0, 0, 0, 0);
    // The parent is varios and not the page, to match the nested grid in which this frame and the
    // three after it are placed.
    auto* agrupador = Marco(QStringLiteral("Pedir Agrupador de Productos en SMS"), varios, g);
    g->addWidget(CasillaParametro(agrupador, "chkAgrupadorEnSMS", QStringLiteral("Pedir agrupador"), "PAR_AgrupadorEnSMS"), 0, 0);
    h->addWidget(agrupador, 0, 0);
    auto* redondeo = Marco(QStringLiteral("Redondeo a"), varios, g);
    // The index is not the number of decimals: 0 means 2 decimals and 1 means 4. The two exclude
    // each other because they share the redondeo frame, and neither is in camposParametros.
    optDecimales[0] = ui::Opcion(QStringLiteral("2 Decimales"), QStringLiteral("optDecimales(0)"), redondeo);
    optDecimales[1] = ui::Opcion(QStringLiteral("4 Decimales"), QStringLiteral("optDecimales(1)"), redondeo);
    g->addWidget(optDecimales[0], 0, 0);
    g->addWidget(optDecimales[1], 0, 1);
    h->addWidget(redondeo, 0, 1);
    auto* caja = Marco(QStringLiteral("Caja pagadora"), varios, g);
    Fila(g, 0, QStringLiteral("Límite:"), CampoParametro(caja, "txtLimiteCajaPagadora", "PAR_LimiteCajaPagadora", 18));
    Fila(g, 1, QStringLiteral("Cta. Caja:"), CampoCuentaContable(caja, "txtCtaCaja", "PAR_CtaCajaPagadora", "lblCuentaCajaPagadora", 1));
    h->addWidget(caja, 1, 0);
    auto* energeticos = Marco(QStringLiteral("Ordenes de energéticos"), varios, g);
    txtGpo = CampoParametro(energeticos, "txtGpo", "PAR_GrupoVehiculos", 4);
    // Turned into a catalog field after creation, like the warehouse field, and tied below to the
    // label that stands next to it.
    txtGpo->setEdit(sText::Catalogo);
    txtGpo->setHelp(QStringLiteral("Clasificación de Primer nivel; Grupo, Ej. 1 = EQUIPO DE COMPUTO  "));
    lblgrupo = new sLabel(energeticos, QStringLiteral("lblgrupo"));
    txtGpo->setLabel(lblgrupo);
    g->addWidget(txtGpo, 0, 0);
    g->addWidget(lblgrupo, 0, 1);
    h->addWidget(energeticos, 1, 1);
    v->addWidget(varios, 2, 1, 2, 1);
    return m;
}

}  // namespace provexa
