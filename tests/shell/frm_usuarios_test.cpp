// The windows of users, groups, rights and the user administration, driven as a user would.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include "base_menus.h"
#include "estacion_prueba.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/hash_clave.h"
#include "core/parametros.h"
#include "core/procedimientos_nucleo.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/stext.h"
#include "platform/sql/guion.h"
#include "shell/catalogo_usuarios.h"
#include "shell/derechos_menu.h"
#include "shell/forms/formas_usuarios.h"
#include "shell/forms/frm_cat_grupos_usuarios.h"
#include "shell/forms/frm_cat_usuarios.h"
#include "shell/forms/frm_permisos_menu.h"
#include "shell/forms/frm_usuarios_admin.h"
#include "shell/grupos_usuarios.h"
#include "shell/usuarios_conectados.h"
#include "shell/permisos_menu.h"
#include "shell/usuarios.h"

using namespace provexa;
using namespace provexa::pruebas;
using controles::sText;

namespace {

// Drives the user windows through their own controls: a test builds a window on the stack, finds
// its widgets by object name, types or clicks, and then compares the window, the database and the
// messages recorded in dialogos. SetUp adds two scripts, the registered procedures and forms, a
// small menu and two warehouses to the base fixture, and signs in user 1 through global variables.
// Tests that act as another user change those globals partway, so the order of steps inside a test
// matters. Answers to dialogs are queued in dialogos->respuestas before the action that asks for
// them.
class VentanasUsuarios : public PruebaMenus {
protected:
    void SetUp() override
    {
        PruebaMenus::SetUp();
        // A skip raised in the base SetUp returns from that function only, so it has to be tested
        // here before con is used.
        if (IsSkipped()) return;
        for (const char* guion : {":/db/instalacion/010-nucleo.sql", ":/db/instalacion/050-catalogs.sql"}) {
            const auto r = sql::EjecutaArchivoGuion(*con, QString::fromLatin1(guion), true);
            // A fatal failure inside SetUp keeps the test body from running, so a broken script is
            // reported here with its failing statement and not as a string of later errors.
            ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString() << ": " << r.error.descripcion.toStdString();
        }
        RegistraProcedimientosNucleo();
        RegistraFormasUsuarios();
        // CatalogoVacioPreparaAlSupervisorYLoGuarda relies on this being off when it expects the
        // cost centre list to be hidden.
        Parametros().EMP_EnlaceContable = false;
        // The two globals name the same signed-in user and are changed together wherever a test
        // switches user.
        gUsuarioID = 1;
        gUsuarioIDCorto = 1;
        // Two bars: 1 with its options 2 to 5, and -1 with its option -2. Options 3 and -2 share
        // the internal name PROD, which makes them the twins of the rights test. The seven rows
        // are also the count that the groups test expects, so adding an option here changes that
        // number.
        Ejecuta(QStringLiteral(
            "INSERT INTO AU_OpcionesMenu (Menu_ID, Menu_Posicion, Menu_Nombre, Menu_Padre, Menu_Nivel, Menu_NombreInterno) VALUES "
            "(1, 1, 'Barra de menú 1', 0, 0, ''), (2, 1, 'Catálogos', 1, 1, ''), (3, 1, 'Productos', 2, 2, 'PROD'), "
            "(4, 2, 'Proveedores', 2, 2, 'PROV'), (5, 2, 'Compras', 1, 1, 'COMP'), "
            "(-1, 2, 'Barra de inicio rápido 1', 0, 0, ''), (-2, 1, 'Productos', -1, 1, 'PROD')"));
        // Warehouse 4 is inactive, so the list in the user window must leave it out.
        Ejecuta(QStringLiteral("INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre, ALM_Activo) VALUES (3, 'Central', 1), (4, 'Cerrado', 0)"));
    }
    void TearDown() override
    {
        // Windows opened by the launcher outlive the test body, unlike those on the stack.
        // deleteLater only posts the deletion, and no event loop runs here to carry it out, so the
        // deferred events are sent by hand before the base fixture is taken down.
        for (QWidget* w : QApplication::topLevelWidgets()) w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PruebaMenus::TearDown();
    }

    // Gives the first field of the first row. A failed query and an empty result both give an
    // invalid QVariant, which toInt() turns into 0, so a nonzero expected value is the stronger
    // check.
    QVariant Valor(const QString& sql)
    {
        const auto rs = con->Ejecuta(sql);
        return rs && !rs->EOF_() ? rs->Campo(0) : QVariant();
    }

    // Replaces the text of a field by real key events: selecting everything first makes the first
    // key overwrite the old content. An empty texto sends no key at all, so the field then keeps
    // what it had. The assertion returns from this helper only, and the calling test goes on.
    static void Teclea(QWidget* f, const char* campo, const QString& texto)
    {
        auto* t = f->findChild<sText*>(QString::fromLatin1(campo));
        ASSERT_NE(t, nullptr) << campo;
        t->setFocus();
        t->selectAll();
        QTest::keyClicks(t, texto);
    }
};

// Follows one window from an empty user table to two users and back to one. The steps build on
// each other: the Supervisor must be saved before "Nuevo" can offer number 2, and user 2 must
// exist before the deletions.
TEST_P(VentanasUsuarios, CatalogoVacioPreparaAlSupervisorYLoGuarda)
{
    FrmCatUsuarios f;
    f.show();
    auto* numero = f.findChild<sText*>(QStringLiteral("txtUsuarioID"));
    auto* nombre = f.findChild<sText*>(QStringLiteral("txtUsuarioNombre"));
    EXPECT_EQ(numero->text(), QStringLiteral("1"));
    EXPECT_EQ(nombre->text(), QStringLiteral("Supervisor"));
    EXPECT_FALSE(numero->isEnabled());
    EXPECT_FALSE(nombre->isEnabled());
    // isVisible() is true only when the parents are shown too, which is why the window is shown
    // before these checks.
    EXPECT_TRUE(f.findChild<QCheckBox*>(QStringLiteral("chSinPassword"))->isVisible());
    EXPECT_EQ(f.findChild<QStatusBar*>(QStringLiteral("BarraStatus"))->currentMessage(),
              QStringLiteral("No hay usuarios registrados, favor de agregar el usuario Supervisor"));
    // With the accounting link off the cost centres are hidden.
    EXPECT_FALSE(f.findChild<QWidget*>(QStringLiteral("ListaCCostos"))->isVisible());

    Teclea(&f, "txtUsuarioPassword", QStringLiteral("secreto"));
    Teclea(&f, "txtUsuarioConfirmarPassword", QStringLiteral("secreto"));
    EXPECT_TRUE(f.Cambiado());
    f.Herramienta(QStringLiteral("Guardar"));
    EXPECT_FALSE(f.Cambiado());
    // The stored value is a hash, so it is verified against the typed password and not compared
    // with it as text.
    EXPECT_TRUE(VerificaHashClave(Valor(QStringLiteral("SELECT Usuario_Password FROM AU_Usuario WHERE Usuario_ID = 1")).toString(),
                                  QStringLiteral("secreto")));
    // No group was chosen in the window: saving user 1 puts it in group 1.
    EXPECT_EQ(Valor(QStringLiteral("SELECT Grupo_ID FROM AU_Usuario WHERE Usuario_ID = 1")).toInt(), 1);
    // Passwords are never shown back.
    EXPECT_TRUE(f.findChild<sText*>(QStringLiteral("txtUsuarioPassword"))->text().isEmpty());

    // A new user: the next number, a warehouse from the list of active ones.
    f.Herramienta(QStringLiteral("Nuevo"));
    EXPECT_EQ(numero->text(), QStringLiteral("2"));
    auto* almacenes = f.findChild<QComboBox*>(QStringLiteral("Cmb_Almacen"));
    EXPECT_EQ(almacenes->count(), 2);  // "0 Todos" and "3 Central"
    Teclea(&f, "txtUsuarioNombre", QStringLiteral("Ana"));
    // The two entries differ on purpose (a1, a2). The save must be refused with a critical message
    // and the password box emptied, while the name stays, since only the passwords are typed again
    // below.
    Teclea(&f, "txtUsuarioPassword", QStringLiteral("a1"));
    Teclea(&f, "txtUsuarioConfirmarPassword", QStringLiteral("a2"));
    f.Herramienta(QStringLiteral("Guardar"));
    ASSERT_FALSE(dialogos->mostrados.empty());
    EXPECT_EQ(dialogos->mostrados.back().texto, textos::kClaveNoCoincide);
    EXPECT_EQ(dialogos->mostrados.back().icono, Icono::Critico);
    EXPECT_TRUE(f.findChild<sText*>(QStringLiteral("txtUsuarioPassword"))->text().isEmpty());
    Teclea(&f, "txtUsuarioPassword", QStringLiteral("a1"));
    Teclea(&f, "txtUsuarioConfirmarPassword", QStringLiteral("a1"));
    // The entry joins number and name, and the save keeps the number: "3 Central" is stored as 3.
    almacenes->setCurrentIndex(almacenes->findText(QStringLiteral("3 Central")));
    f.Herramienta(QStringLiteral("Guardar"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT Usuario_Almacen FROM AU_Usuario WHERE Usuario_ID = 2")).toInt(), 3);

    // Deleting user 1 is refused; user 2 goes.
    dialogos->Limpia();
    f.Herramienta(QStringLiteral("Primero"));
    // The answer is queued before the call because the dialog is answered while Herramienta is
    // still running.
    dialogos->respuestas = {Respuesta::Aceptar};
    f.Herramienta(QStringLiteral("Eliminar"));
    EXPECT_EQ(dialogos->Cuenta(textos::UsuarioNoSePuedeEliminar()), 1);
    // Going to the last user shows that the refused deletion left both users in place.
    f.Herramienta(QStringLiteral("Ultimo"));
    EXPECT_EQ(f.UsuarioActual(), 2);
    dialogos->respuestas = {Respuesta::Aceptar};
    f.Herramienta(QStringLiteral("Eliminar"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM AU_Usuario")).toInt(), 1);
    // After user 2 is deleted the window moves to the user that remains, not to a blank record.
    EXPECT_EQ(f.UsuarioActual(), 1);
}

// Loads the rights of two users into the tree, changes those of user 2, saves them and reads the
// stored values back. User 1 is there to show the administrator's case.
TEST_P(VentanasUsuarios, DerechosPorUsuarioEnElArbol)
{
    for (long u : {1, 2}) {
        CapturaUsuario c;
        c.id = u;
        c.nombre = u == 1 ? QStringLiteral("Supervisor") : QStringLiteral("Ana");
        c.clave = c.confirmacion = QStringLiteral("clave");
        ASSERT_EQ(GuardaUsuario(con, c, gUsuarioID).estado, ResultadoUsuario::Estado::Guardado);
    }
    FrmPermisosMenu f;
    f.show();
    // An administrator gets a label and no tree, so there is nothing to tick for user 1.
    f.CargaSeleccionPermisos(1);
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("lblSu"))->text(), textos::kUsuarioAdministrador);
    EXPECT_EQ(f.findChild<QTreeWidget*>(QStringLiteral("Tree_MenuArbol"))->topLevelItemCount(), 0);

    Teclea(&f, "Txt_Usuario", QStringLiteral("2"));
    // Return is what makes the window load the typed user; the tree then holds one top-level node
    // per bar, 1 and -1.
    QTest::keyClick(f.findChild<sText*>(QStringLiteral("Txt_Usuario")), Qt::Key_Return);
    auto* arbol = f.findChild<QTreeWidget*>(QStringLiteral("Tree_MenuArbol"));
    ASSERT_EQ(arbol->topLevelItemCount(), 2);
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("lblUsuarioDescripcion"))->text(), QStringLiteral("Ana"));
    // Ticking "Productos" ticks its twin on the quick-start bar, its heading, and that bar.
    f.NodoDeOpcion(3)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(f.NodoDeOpcion(-2)->checkState(0), Qt::Checked);
    EXPECT_EQ(f.NodoDeOpcion(2)->checkState(0), Qt::Checked);
    EXPECT_EQ(f.NodoDeOpcion(-1)->checkState(0), Qt::Checked);
    // The tick does not climb as far on both sides: from 3 it stops at the heading 2 and leaves
    // bar 1 alone, while from the twin -2 it reaches bar -1.
    EXPECT_EQ(f.NodoDeOpcion(1)->checkState(0), Qt::Unchecked);
    // OcultaBarra takes no bar as argument and works on the current node, so bar -1 has to be
    // selected first.
    arbol->setCurrentItem(f.NodoDeOpcion(-1));
    f.OcultaBarra(true);
    EXPECT_TRUE(f.Cambiado());
    EXPECT_TRUE(f.findChild<QPushButton*>(QStringLiteral("Btn_Grabar"))->isEnabled());
    ASSERT_TRUE(f.Grabar());
    EXPECT_FALSE(f.Cambiado());
    // Reads one stored right of user 2. The value is ciphered with the user and the option, so
    // both are needed to read it. A missing row gives an empty string, which keeps it apart from a
    // stored denial.
    const auto acceso = [&](int opcion) {
        const auto rs = con->Ejecuta(QStringLiteral("SELECT Usuario_Acceso FROM AU_DerechosUsuario WHERE Usuario_ID = 2 AND Menu_ID = ?"),
                                     {opcion});
        return rs && !rs->EOF_() ? AccesoDescifrado(rs->Campo(0), 2, opcion) : QString();
    };
    EXPECT_EQ(acceso(3), kAccesoPermitir);
    // An option left unticked is written as a denial and not left without a row.
    EXPECT_EQ(acceso(4), kAccesoNegar);
    // Bars store hidden or visible, not permit or deny: -1 was ticked yet is saved as hidden, and
    // 1 was unticked yet is saved as visible.
    EXPECT_EQ(acceso(-1), kAccesoBarraOculta);
    EXPECT_EQ(acceso(1), kAccesoBarraVisible);
}

// First tries the changes that the supervisors' group refuses, then creates a second group and
// saves it with a member.
TEST_P(VentanasUsuarios, GruposRechazosDelSupervisor)
{
    CapturaUsuario c;
    c.id = 1;
    c.nombre = QStringLiteral("Supervisor");
    c.clave = c.confirmacion = QStringLiteral("clave");
    ASSERT_EQ(GuardaUsuario(con, c, gUsuarioID).estado, ResultadoUsuario::Estado::Guardado);
    // The same capture is reused, so Ana is saved with the password already set for user 1.
    c.id = 2;
    c.nombre = QStringLiteral("Ana");
    ASSERT_EQ(GuardaUsuario(con, c, gUsuarioID).estado, ResultadoUsuario::Estado::Guardado);

    FrmCatGruposUsuarios f;
    f.show();
    auto* arbol = f.findChild<QTreeWidget*>(QStringLiteral("TreeGrupos"));
    auto* lista = f.findChild<QListWidget*>(QStringLiteral("ListUsuarios"));
    // User 1 already hangs from the supervisors' group, and Ana, who has no group, is the single
    // entry in the list of users to add.
    ASSERT_EQ(arbol->topLevelItemCount(), 1);
    ASSERT_EQ(lista->count(), 1);
    QTreeWidgetItem* supervisores = arbol->topLevelItem(0);
    arbol->setCurrentItem(supervisores);
    // One answer is enough: it accepts the question of EliminarGrupo, and the texts after it are
    // notices of refusal.
    dialogos->respuestas = {Respuesta::Aceptar};
    f.EliminarGrupo();
    f.EstablecerPrivilegios(false);
    arbol->setCurrentItem(supervisores->child(0));
    f.QuitarUsuario();
    // The first two texts come from EliminarGrupo, the question and then the refusal; the third
    // from removing the privileges, the fourth from taking user 1 out of the group. The comparison
    // also fixes their order.
    EXPECT_EQ(dialogos->Textos(), (QStringList{textos::EliminarGrupo(QStringLiteral("Supervisores")), textos::GrupoNoSePuedeEliminar(),
                                               textos::NoSeQuitanPrivilegios(), textos::SupervisorNoDejaSuGrupo()}));
    // A refused change must not leave the window asking to be saved.
    EXPECT_FALSE(f.Cambiado());

    // A new group gets number 2 and Ana; the save gives her a "NEGAR" row for every option.
    f.CrearGrupo();
    // CrearGrupo leaves the new group as the current node, and AgregarUsuarios puts the selected
    // users into the current group, so nothing may change the selection in between.
    QTreeWidgetItem* nuevo = arbol->currentItem();
    ASSERT_TRUE(nuevo);
    EXPECT_EQ(nuevo->text(0), textos::kNuevoGrupo);
    lista->item(0)->setSelected(true);
    f.AgregarUsuarios();
    // Ana leaves the list as soon as she is added, before anything is saved.
    EXPECT_EQ(lista->count(), 0);
    ASSERT_TRUE(f.Grabar());
    EXPECT_EQ(Valor(QStringLiteral("SELECT Grupo_ID FROM AU_Usuario WHERE Usuario_ID = 2")).toInt(), 2);
    // Seven is the number of menu options inserted in SetUp, bars and headings included.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM AU_DerechosUsuario WHERE Usuario_ID = 2")).toInt(), 7);
}

// Runs the password window through three refusals and one change, then cancels it. Ana's account
// is created while user 1 is signed in, and the session passes to her afterwards.
TEST_P(VentanasUsuarios, CambioDeContrasenaPropia)
{
    CapturaUsuario c;
    c.id = 2;
    c.nombre = QStringLiteral("Ana");
    c.clave = c.confirmacion = QStringLiteral("vieja");
    ASSERT_EQ(GuardaUsuario(con, c, gUsuarioID).estado, ResultadoUsuario::Estado::Guardado);
    // FrmCambiarPass receives no user: it changes the password of whoever is signed in, so both
    // globals must name Ana before it is built.
    gUsuarioID = 2;
    gUsuarioIDCorto = 2;
    // Kept so that each refused case can show that the stored password did not move.
    const QString almacenada = Valor(QStringLiteral("SELECT Usuario_Password FROM AU_Usuario WHERE Usuario_ID = 2")).toString();

    // The successful case must stay last, because it replaces the password "vieja" that the cases
    // before it need. Its blanks are deliberate: " vieja " is accepted, and " nueva " matches
    // "nueva", so the entries are trimmed before they are compared and stored.
    const struct {
        const char* caso;
        const char* anterior;
        const char* nueva;
        const char* confirmacion;
        QStringList mensajes;
        const char* foco;  // nullptr: the window closed
    } casos[] = {
        {"anterior incorrecta", "mala", "nueva", "nueva", {textos::kAnteriorIncorrecta}, "txtAnterior"},
        {"sin confirmación", "vieja", "nueva", "", {textos::kProporcioneClaveYConfirmacion, textos::kClaveNoCoincidePunto},
         "txtUsuarioPassword"},
        {"no coinciden", "vieja", "uno", "dos", {textos::kClaveNoCoincidePunto}, "txtUsuarioPassword"},
        {"cambiada", " vieja ", " nueva ", "nueva", {textos::kClaveCambiada}, nullptr},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        dialogos->Limpia();
        FrmCambiarPass f;
        f.show();
        // focusWidget() gives the child that holds the focus within this window, even when the
        // window is not the active one on the desktop.
        EXPECT_EQ(f.focusWidget(), f.findChild<sText*>(QStringLiteral("txtAnterior")));
        Teclea(&f, "txtAnterior", QString::fromUtf8(k.anterior));
        Teclea(&f, "txtUsuarioPassword", QString::fromUtf8(k.nueva));
        Teclea(&f, "txtUsuarioConfirmarPassword", QString::fromUtf8(k.confirmacion));
        f.findChild<QPushButton*>(QStringLiteral("cmdAceptar"))->click();
        EXPECT_EQ(dialogos->Textos(), k.mensajes);
        for (const MensajeCaja& m : dialogos->mostrados) {
            EXPECT_EQ(m.icono, Icono::Informacion);
            EXPECT_EQ(m.titulo, QStringLiteral("Cambio de contraseña"));
        }
        // The window stays open after a refusal and closes once the password is changed.
        EXPECT_EQ(f.isVisible(), k.foco != nullptr);
        if (k.foco) {
            EXPECT_EQ(f.focusWidget(), f.findChild<sText*>(QString::fromLatin1(k.foco)));
            // Only a wrong previous password empties its box.
            EXPECT_EQ(f.findChild<sText*>(QStringLiteral("txtAnterior"))->text().isEmpty(), k.mensajes.first() == textos::kAnteriorIncorrecta);
            EXPECT_EQ(Valor(QStringLiteral("SELECT Usuario_Password FROM AU_Usuario WHERE Usuario_ID = 2")).toString(), almacenada);
        }
    }
    // The password was typed with blanks around it and must now be valid without them, while the
    // old one no longer is.
    EXPECT_TRUE(ValidaClaveActual(QStringLiteral("Ana"), QStringLiteral("nueva")));
    EXPECT_FALSE(ValidaClaveActual(QStringLiteral("Ana"), QStringLiteral("vieja")));

    // "Cancelar" closes and changes nothing.
    const QString cambiada = Valor(QStringLiteral("SELECT Usuario_Password FROM AU_Usuario WHERE Usuario_ID = 2")).toString();
    dialogos->Limpia();
    FrmCambiarPass f;
    f.show();
    Teclea(&f, "txtAnterior", QStringLiteral("nueva"));
    Teclea(&f, "txtUsuarioPassword", QStringLiteral("otra"));
    Teclea(&f, "txtUsuarioConfirmarPassword", QStringLiteral("otra"));
    f.findChild<QPushButton*>(QStringLiteral("cmdCancelar"))->click();
    EXPECT_FALSE(f.isVisible());
    // Both boxes were filled in, yet cancelling asks nothing.
    EXPECT_TRUE(dialogos->mostrados.empty());
    EXPECT_EQ(Valor(QStringLiteral("SELECT Usuario_Password FROM AU_Usuario WHERE Usuario_ID = 2")).toString(), cambiada);
}

// Gives the focus to thirteen controls of two windows and compares the help line each one
// produces.
TEST_P(VentanasUsuarios, AyudaAlRecibirElFocoEnUsuariosYGrupos)
{
    QString ayuda;
    // The function installed here stands in for the status line and copies the last help text into
    // a local variable.
    controles::InstalaLineaAyuda([&ayuda](const QString& t) { ayuda = t; });
    FrmCatUsuarios usuarios;
    FrmCatGruposUsuarios grupos;
    const struct {
        QWidget* ventana;
        const char* control;
        const char* texto;
    } casos[] = {
        {&usuarios, "chSinPassword", "Usuario sin contraseña"},
        {&usuarios, "opcUsuarioVigente", "Indica que el usuario esta vigente"},
        {&usuarios, "opcUsuarioNoVigente", "Indica que el usuario no esta vigente"},
        {&usuarios, "txtUsuarioNombre", "Nombre del usuario"},
        {&grupos, "TreeGrupos", "Lista de grupos"},
        {&grupos, "ListUsuarios", "Lista de usuarios"},
        {&grupos, "btnAgregarUsuario", "Agregar usuarios seleccionados al grupo seleccionado"},
        {&grupos, "btnQuitarUsuario", "Quitar del grupo al usuario seleccionado"},
        {&grupos, "btnCrearGrupo", "Crear nuevo grupo"},
        {&grupos, "btnEliminarGrupo", "Eliminar grupo seleccionado"},
        {&grupos, "btnEstablecerPrivilegiosAdmon", "Otorgar privilegios de administrador al grupo seleccionado"},
        {&grupos, "btnQuitarPrivilegiosAdmon", "Quitar privilegios de administrador al grupo seleccionado"},
        {&grupos, "btnActualizar", "Actualizar en pantalla las listas de usuarios y grupos con la información mas reciente"},
    };
    for (const auto& c : casos) {
        // Emptied on each turn, so that the text of the previous control cannot pass for this
        // one's.
        ayuda.clear();
        QWidget* w = c.ventana->findChild<QWidget*>(QString::fromLatin1(c.control));
        ASSERT_NE(w, nullptr) << c.control;
        // The event is delivered directly and handled before sendEvent returns, so the windows
        // need not be shown nor hold the real focus.
        QFocusEvent foco(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(w, &foco);
        EXPECT_EQ(ayuda, QString::fromUtf8(c.texto)) << c.control;
    }
    // The installed function refers to the local string, which ends with this test, so an empty
    // one takes its place.
    controles::InstalaLineaAyuda({});
}

// Covers the list of connected users, first with a dead session and then with a live one, and
// after that the launcher under two different users.
TEST_P(VentanasUsuarios, UsuariosConectadosYLanzador)
{
    // The last activity is years old, so this session counts as abandoned and can be removed
    // outright.
    Ejecuta(QStringLiteral("INSERT INTO AU_Usuario (Usuario_ID, Usuario_Nombre) VALUES (1, 'Supervisor');"
                           "INSERT INTO AU_Usuario_Hostname (Usuario_ID, HostName, UltimaActividad) VALUES (1, 'CAIDA', "
                           "'2020-01-01 08:00:00')"));
    FrmUsuariosConectados f;
    f.show();
    auto* rejilla = f.findChild<QTableWidget*>(QStringLiteral("fgDatos"));
    ASSERT_EQ(rejilla->rowCount(), 1);
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("lblTotalUser"))->text(), QStringLiteral("Total de usuarios conectados: 1"));
    rejilla->setCurrentCell(0, 0);
    // Desconectar works on the current row of the grid, which is why a cell is selected first.
    f.Desconectar();
    EXPECT_EQ(rejilla->rowCount(), 0);
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("lblTotalUser"))->text(), QStringLiteral("Total de usuarios conectados: 0"));

    // A workstation at work is not removed: asked, it is told to leave at its next sign of life.
    const sql::ConexionRef almacen = ConexionDeEstacion(con->datos(), QStringLiteral("ALMACEN"));
    ASSERT_TRUE(almacen);
    // This writes a fresh sign of life for user 1 from ALMACEN over a connection of its own, which
    // makes the station count as at work.
    ASSERT_TRUE(RefrescaSesion(*almacen, 1, QStringLiteral("ALMACEN")));
    // The grid was read before that session existed, so it has to be refreshed.
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("cmdActualizar")), Qt::LeftButton);
    ASSERT_EQ(rejilla->rowCount(), 1);
    rejilla->setCurrentCell(0, 0);
    dialogos->Limpia();
    // One answer per dialog, in order: accept the notice that it cannot be disconnected, say yes
    // to asking the station to leave, accept the notice that it was asked.
    dialogos->respuestas = {Respuesta::Aceptar, Respuesta::Si, Respuesta::Aceptar};
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("cmdDesconectar")), Qt::LeftButton);
    EXPECT_EQ(dialogos->Textos(), (QStringList{QStringLiteral("No se puede desconetar."), textos::kPideSalidaEstacion.arg(QStringLiteral("ALMACEN")),
                                               textos::kSalidaPedidaEstacion.arg(QStringLiteral("ALMACEN"))}));
    // The row stays, because the request is only recorded; SalidaPedida is how the station finds
    // it.
    EXPECT_EQ(rejilla->rowCount(), 1);
    EXPECT_TRUE(SalidaPedida(*almacen, 1, QStringLiteral("ALMACEN")));
    almacen->Cierra();

    // The launcher opens its screens by tool name in any letter case, through the menu
    // dispatch: only with the right of the key that opens the same screen from the menu.
    Ejecuta(QStringLiteral("INSERT INTO AU_Usuario (Usuario_ID, Usuario_Nombre) VALUES (2, 'Ana');"
                           "INSERT INTO AU_OpcionesMenu (Menu_ID, Menu_Posicion, Menu_Nombre, Menu_Padre, Menu_Nivel, "
                           "Menu_NombreInterno) VALUES (6, 3, 'Usuarios', 1, 1, 'CATUSUARIOSNEW')"));
    // Ana gets the right to option 6 alone. It is ciphered for user 2 and option 6, the same pair
    // that the row carries.
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO AU_DerechosUsuario VALUES (2, 6, ?)"),
                                 {AccesoCifrado(kAccesoPermitir, 2, 6)}),
              1);
    gUsuarioID = 2;
    gUsuarioIDCorto = 2;
    FrmAdminUsuarios lanzador;
    lanzador.show();
    // Neither of these two screens is covered by Ana's single right, so the launcher must not load
    // them.
    lanzador.Herramienta(QStringLiteral("cat_grupos"));
    lanzador.Herramienta(QStringLiteral("ID_FRMPERMISOSMENU"));
    EXPECT_FALSE(FormaCargada(QStringLiteral("frmCatGruposUsuarios")));
    EXPECT_FALSE(FormaCargada(QStringLiteral("frmPermisosMenu")));
    // The tool name and the menu key are different words: CATUSUARIOS is allowed through the right
    // to CATUSUARIOSNEW.
    lanzador.Herramienta(QStringLiteral("CATUSUARIOS"));
    EXPECT_TRUE(FormaCargada(QStringLiteral("frmCatUsuarios")));

    // User 1 was inserted by plain SQL without a group, so the supervisors' group has to be set up
    // before it counts as an administrator.
    ASSERT_TRUE(AseguraGrupoSupervisores(*con));  // user 1, an administrator, may use every key
    gUsuarioID = 1;
    gUsuarioIDCorto = 1;
    // The same tool that was refused to Ana now opens, so the difference lies in the user and not
    // in the name.
    lanzador.Herramienta(QStringLiteral("cat_grupos"));
    EXPECT_TRUE(FormaCargada(QStringLiteral("frmCatGruposUsuarios")));
}

}  // namespace

// TEST_P only defines the tests; they need the suite to be instantiated with parameter values,
// which this macro takes care of.
PROVEXA_INSTANCIA_MOTORES(VentanasUsuarios);
