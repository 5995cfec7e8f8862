// The main window's menu bar and quick-start bars built from the options and the rights.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QToolBar>
#include <QTreeWidget>

#include "base_menus.h"
#include "shell/derechos_menu.h"
#include "shell/forms/arbol_menu.h"
#include "shell/forms/barras_menu.h"
#include "shell/menus_xml.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Builds the picture bytes for the fixture: an 8x8 grey PNG with a single pixel at (3, 3) in the
// given colour. PNG is lossless, so a test can compare exact pixels after the round trip through
// the database. RGB32 stores no transparency, so a transparent pixel seen later must come from the
// menu build.
QByteArray Imagen(const QColor& color)
{
    QImage i(8, 8, QImage::Format_RGB32);
    i.fill(QColor(192, 192, 192));
    i.setPixelColor(3, 3, color);
    QByteArray b;
    // The buffer writes straight into `b`, which is declared first so that it outlives the buffer.
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "PNG");
    return b;
}

// Menu bar 1: "Catálogos" (2) holding "Proveedores" (3, with a picture) and "Productos" (5),
// and "Salir" (4); quick-start bars -1 (a copy of "Proveedores", -2) and -3 (a copy of
// "Salir", -4, whose picture was never stored). User 2 may use "Proveedores" (both copies)
// and has quick-start bar -1 hidden.
class BarrasMenu : public PruebaMenus {
protected:
    void SetUp() override
    {
        // The base class goes first, since the statements below already use the connection. A skip
        // raised in there only leaves the base method, hence the check that follows.
        PruebaMenus::SetUp();
        if (IsSkipped()) return;
        // Bars are the rows with parent 0, and every other row names its parent in Menu_Padre.
        // That makes nine rows in all, a number the progress bar test relies on. Adding an option
        // here means changing that test too.
        Ejecuta(QStringLiteral(
            "INSERT INTO AU_OpcionesMenu (Menu_ID, Menu_Posicion, Menu_Nombre, Menu_Padre, Menu_Nivel) "
            "VALUES (1, 1, 'Barra de menú 1', 0, 0);"
            "INSERT INTO AU_OpcionesMenu (Menu_ID, Menu_Posicion, Menu_Nombre, Menu_Padre, Menu_Nivel) "
            "VALUES (-1, 2, 'Barra de inicio rápido 1', 0, 0);"
            "INSERT INTO AU_OpcionesMenu (Menu_ID, Menu_Posicion, Menu_Nombre, Menu_Padre, Menu_Nivel) "
            "VALUES (-3, 3, 'Barra de inicio rápido 2', 0, 0);"
            "INSERT INTO AU_OpcionesMenu (Menu_ID, Menu_Posicion, Menu_Nombre, Menu_Padre, Menu_Nivel) "
            "VALUES (2, 1, '&Catálogos', 1, 1);"
            "INSERT INTO AU_OpcionesMenu (Menu_ID, Menu_Posicion, Menu_Nombre, Menu_Padre, Menu_Nivel, "
            "Menu_NombreInterno) VALUES (4, 2, 'Salir', 1, 1, 'SALIR');"
            "INSERT INTO AU_OpcionesMenu (Menu_ID, Menu_Posicion, Menu_Nombre, Menu_Padre, Menu_Nivel, "
            "Menu_NombreInterno, Menu_Descripcion, Menu_extensionimagen, Menu_Style) "
            "VALUES (3, 1, 'Proveedores', 2, 2, 'MantProv1', 'Catálogo de proveedores', 'png', 3);"
            "INSERT INTO AU_OpcionesMenu (Menu_ID, Menu_Posicion, Menu_Nombre, Menu_Padre, Menu_Nivel, "
            "Menu_NombreInterno, Menu_BeginGroup) VALUES (5, 2, 'Productos', 2, 2, 'Productos1', 1);"
            "INSERT INTO AU_OpcionesMenu (Menu_ID, Menu_Posicion, Menu_Nombre, Menu_Padre, Menu_Nivel, "
            "Menu_NombreInterno, Menu_Style, Menu_CaptionPos, Menu_Width) VALUES (-2, 1, 'Proveedores', -1, 1, "
            "'MantProv1', 3, 4, 90);"
            "INSERT INTO AU_OpcionesMenu (Menu_ID, Menu_Posicion, Menu_Nombre, Menu_Padre, Menu_Nivel, "
            "Menu_NombreInterno, Menu_extensionimagen) VALUES (-4, 1, 'Salir', -3, 1, 'SALIR', 'bmp');"
            "INSERT INTO AU_Usuario (Usuario_ID, Usuario_Nombre) VALUES (1, 'Supervisor');"
            "INSERT INTO AU_Usuario (Usuario_ID, Usuario_Nombre) VALUES (2, 'Ana')"));
        // The picture is binary, so it is bound as a parameter instead of being written into the
        // SQL text. Only option 3 gets one: row -4 names an extension but its picture stays unset.
        ASSERT_GE(con->EjecutaCambio(QStringLiteral("UPDATE AU_OpcionesMenu SET Menu_Imagen = ? WHERE Menu_ID = 3"),
                                     {Imagen(Qt::red)}),
                  1);
        // No Derecho call is made for user 1, so what the administrator tests see does not come
        // from rows added by this fixture.
        ASSERT_TRUE(AseguraGrupoSupervisores(*con));
        Derecho(2, 3, kAccesoPermitir);
        Derecho(2, -2, kAccesoPermitir);
        Derecho(2, 5, kAccesoNegar);
        Derecho(2, -1, kAccesoBarraOculta);
        Derecho(2, -3, kAccesoBarraVisible);
        Derecho(2, -4, kAccesoBarraVisible);  // only "PERMITIR" enables a tool
        ventana = std::make_unique<QMainWindow>();
    }
    void TearDown() override
    {
        // The window goes before the base class cleans up. The dispatch handler is global and may
        // hold references to locals of a test that has ended, so it is cleared before the next
        // test.
        ventana.reset();
        gDespachaMenu = nullptr;
        PruebaMenus::TearDown();
    }

    // Adds one rights row. The stored access is computed from the word together with the user and
    // option ids, so all three must match the row. The ASSERT leaves only this helper: in a test
    // body the lines after the call would still run.
    void Derecho(long usuario, int opcion, const QString& acceso)
    {
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO AU_DerechosUsuario (Usuario_ID, Menu_ID, Usuario_Acceso) "
                                                    "VALUES (?, ?, ?)"),
                                     {qlonglong(usuario), opcion, AccesoCifrado(acceso, usuario, opcion)}),
                  1);
    }

    // The tool of an internal key on a bar (menu bar when `barra` is null).
    QAction* Herramienta(const QString& clave, QWidget* barra = nullptr)
    {
        // The search covers the whole tree of children, so it also finds tools inside submenus. A
        // copy on a quick-start bar has the same key as its original, so the bar must be passed to
        // reach the copy.
        QWidget* donde = barra ? barra : static_cast<QWidget*>(ventana->menuBar());
        for (QAction* a : donde->findChildren<QAction*>(clave)) return a;
        return nullptr;
    }
    QStringList Textos(const QList<QAction*>& acciones)
    {
        // Separators have no useful text, so they become "|" and one list comparison checks order
        // and grouping together.
        QStringList r;
        for (QAction* a : acciones) r << (a->isSeparator() ? QStringLiteral("|") : a->text());
        return r;
    }

    std::unique_ptr<QMainWindow> ventana;
};

TEST_P(BarrasMenu, SoloLasHerramientasPermitidasQuedanHabilitadas)
{
    // The tests set the global user id to the same user they pass to the build.
    gUsuarioID = 2;
    ConstruyeMenu(ventana.get(), 2);
    QAction* proveedores = Herramienta(QStringLiteral("MantProv1"));
    QAction* productos = Herramienta(QStringLiteral("Productos1"));
    QAction* salir = Herramienta(QStringLiteral("SALIR"));
    ASSERT_TRUE(proveedores && productos && salir);
    EXPECT_TRUE(proveedores->isEnabled());
    EXPECT_FALSE(productos->isEnabled());
    EXPECT_FALSE(salir->isEnabled());  // no rights row
    EXPECT_TRUE(productos->isVisible());  // tools are never hidden

    QToolBar* oculta = BarraInicio(ventana.get(), -1);
    QToolBar* visible = BarraInicio(ventana.get(), -3);
    ASSERT_TRUE(oculta && visible);
    // The window is never shown, so isVisible() would be false for both bars. isHidden() tells an
    // explicitly hidden bar from one that merely waits for its window.
    EXPECT_TRUE(oculta->isHidden());
    EXPECT_FALSE(visible->isHidden());
    ASSERT_TRUE(Herramienta(QStringLiteral("MantProv1"), oculta));
    // Hiding a bar does not disable its tools: option -2 has its own right and stays enabled.
    EXPECT_TRUE(Herramienta(QStringLiteral("MantProv1"), oculta)->isEnabled());
    ASSERT_TRUE(Herramienta(QStringLiteral("SALIR"), visible));
    EXPECT_FALSE(Herramienta(QStringLiteral("SALIR"), visible)->isEnabled());  // "BARRAVISIBLE"
}

TEST_P(BarrasMenu, ElAdministradorTieneTodoYLasBarrasVisibles)
{
    gUsuarioID = 1;
    QProgressBar progreso;
    ConstruyeMenu(ventana.get(), 1, &progreso);
    for (const char* k : {"MantProv1", "Productos1", "SALIR"}) {
        ASSERT_TRUE(Herramienta(QString::fromLatin1(k))) << k;
        EXPECT_TRUE(Herramienta(QString::fromLatin1(k))->isEnabled()) << k;
    }
    EXPECT_FALSE(BarraInicio(ventana.get(), -1)->isHidden());
    EXPECT_TRUE(progreso.isHidden());
    // One step for each row of the fixture: three bars and six options.
    EXPECT_EQ(progreso.maximum(), 9);
}

TEST_P(BarrasMenu, EstructuraDelMenu)
{
    gUsuarioID = 1;
    ConstruyeMenu(ventana.get(), 1);
    const QList<QAction*> principales = ventana->menuBar()->actions();
    EXPECT_EQ(Textos(principales), (QStringList{QStringLiteral("&Catálogos"), QStringLiteral("Salir")}));
    // menu() is null for an action without a submenu, so this also proves that option 2 was built
    // as a container.
    QMenu* catalogos = principales[0]->menu();
    ASSERT_TRUE(catalogos);
    // In position order, a separator before the option that starts a group.
    EXPECT_EQ(Textos(catalogos->actions()),
              (QStringList{QStringLiteral("Proveedores"), QStringLiteral("|"), QStringLiteral("Productos")}));
    QAction* proveedores = catalogos->actions()[0];
    EXPECT_EQ(proveedores->objectName(), QStringLiteral("MantProv1"));
    EXPECT_EQ(proveedores->statusTip(), QStringLiteral("Catálogo de proveedores"));
    ASSERT_FALSE(proveedores->icon().isNull());
    // Asking for the stored size avoids scaling, so pixel (3, 3) is still the one painted by
    // Imagen.
    const QImage icono = proveedores->icon().pixmap(8, 8).toImage();
    EXPECT_EQ(icono.pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ(icono.pixelColor(0, 0).alpha(), 0);  // light grey is transparent
    // A picture that was never stored gives no picture, and the build goes on.
    QAction* salirInicio = Herramienta(QStringLiteral("SALIR"), BarraInicio(ventana.get(), -3));
    ASSERT_TRUE(salirInicio);
    EXPECT_TRUE(salirInicio->icon().isNull());
}

TEST_P(BarrasMenu, UnaSegundaCargaNoTocaNadaYRecargarReconstruye)
{
    // A menu that does not come from the options table. It must not count as a loaded menu, and
    // must survive both the rebuild and the clearing.
    QMenu* fijo = ventana->menuBar()->addMenu(QStringLiteral("Fijo"));
    gUsuarioID = 2;
    EXPECT_TRUE(MenuVacio(ventana.get()));
    ASSERT_TRUE(ImportaMenusXML(1, MenusXMLEmbebido()));  // any menu file: the company has options
    ASSERT_TRUE(CargaMenuPrincipal(ventana.get(), 2));
    EXPECT_FALSE(MenuVacio(ventana.get()));
    const int acciones = ventana->menuBar()->actions().size();
    // Counts the actions below the whole window, so duplicates inside submenus or on the
    // quick-start bars show up too, not just those at the top level.
    const int herramientas = ventana->findChildren<QAction*>().size();
    EXPECT_TRUE(CargaMenuPrincipal(ventana.get(), 2));
    EXPECT_EQ(ventana->menuBar()->actions().size(), acciones);
    EXPECT_EQ(ventana->findChildren<QAction*>().size(), herramientas);

    // A right given meanwhile shows only after the rebuild.
    EXPECT_FALSE(Herramienta(QStringLiteral("DIRECCDEPA"))->isEnabled());
    // This option comes from the imported file and not from the fixture, so its id is looked up by
    // key.
    const int direcciones =
        con->Ejecuta(QStringLiteral("SELECT Menu_ID FROM AU_OpcionesMenu WHERE Menu_NombreInterno = 'DIRECCDEPA'"))
            ->Campo(0)
            .toInt();
    Derecho(2, direcciones, kAccesoPermitir);
    // Building over a loaded menu keeps the existing tools, so the new right has no effect yet.
    // The tool is looked up again after each call, because a rebuild may replace the action.
    ConstruyeMenu(ventana.get(), 2);
    EXPECT_FALSE(Herramienta(QStringLiteral("DIRECCDEPA"))->isEnabled());
    RecargaMenu(ventana.get(), 2);
    EXPECT_TRUE(Herramienta(QStringLiteral("DIRECCDEPA"))->isEnabled());
    EXPECT_EQ(ventana->menuBar()->actions().size(), acciones);
    EXPECT_EQ(ventana->findChildren<QAction*>().size(), herramientas);
    EXPECT_EQ(ventana->menuBar()->actions().first(), fijo->menuAction());  // the window's own menu stays
    LimpiaBarras(ventana.get());
    EXPECT_TRUE(MenuVacio(ventana.get()));
    EXPECT_EQ(ventana->menuBar()->actions(), QList<QAction*>{fijo->menuAction()});
}

TEST_P(BarrasMenu, UnClicLlegaAlDespachoConLaClaveDeLaHerramienta)
{
    QStringList claves;
    // trigger() does nothing on a disabled action, so the test runs as user 1, for whom both tools
    // are enabled.
    gDespachaMenu = [&](QAction* a) { claves << a->objectName(); };
    gUsuarioID = 1;
    ConstruyeMenu(ventana.get(), 1);
    Herramienta(QStringLiteral("SALIR"))->trigger();
    Herramienta(QStringLiteral("MantProv1"), BarraInicio(ventana.get(), -1))->trigger();
    EXPECT_EQ(claves, (QStringList{QStringLiteral("SALIR"), QStringLiteral("MantProv1")}));
}

TEST_P(BarrasMenu, LaAparienciaDeLaEmpresa)
{
    // 16250356 is 0xF7F5F4; read from the low byte up, that is red F4, green F5, blue F7. 8388608
    // is 0x800000, so only blue is set, at 0x80. The row must exist before the build reads it.
    Ejecuta(QStringLiteral("INSERT INTO AU_OpcionesGenerales (OpcionesMenu_FontName, OpcionesMenu_FontStyle, "
                           "OpcionesMenu_ColorFondo, OpcionesMenu_ColorLetras) VALUES ('Liberation Serif', 1, 16250356, 8388608)"));
    gUsuarioID = 1;
    ConstruyeMenu(ventana.get(), 1);
    QMenuBar* barra = ventana->menuBar();
    EXPECT_EQ(barra->palette().color(QPalette::Window), QColor(0xF4, 0xF5, 0xF7));  // red in the low byte
    EXPECT_EQ(barra->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
    // family() returns the requested name, so this holds even where the font is not installed.
    EXPECT_EQ(barra->font().family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(BarraInicio(ventana.get(), -1)->palette().color(QPalette::Window), QColor(0xF4, 0xF5, 0xF7));
    // System colours follow the desktop's palette.
    EXPECT_EQ(ColorPlataforma(kColorSistemaFondo), QApplication::palette().color(QPalette::Button));
}

// Without an instantiation the TEST_P bodies above would have no parameters to run with.
PROVEXA_INSTANCIA_MOTORES(BarrasMenu);

// ---- the option trees of the menu editor and the rights screen ----

TEST(ArbolMenu, NivelesYBarras)
{
    // Needs no database, hence a plain TEST. The tree owns every item created under it and deletes
    // them all.
    QTreeWidget arbol;
    EXPECT_EQ(MaxNivelArbol(&arbol), 0);
    auto* barra = new QTreeWidgetItem(&arbol, {QStringLiteral("Barra de menú 1")});
    barra->setData(0, kRolEtiqueta, QStringLiteral("Barra de menú 1"));
    auto* inicio = new QTreeWidgetItem(&arbol, {QStringLiteral("Barra de inicio rápido 1")});
    inicio->setData(0, kRolEtiqueta, QStringLiteral("Barra de inicio rápido 1"));
    // Roots are level 0, so a tree with nothing but bars still has depth 0.
    EXPECT_EQ(MaxNivelArbol(&arbol), 0);
    auto* catalogos = new QTreeWidgetItem(barra, {QStringLiteral("Catálogos")});
    auto* proveedores = new QTreeWidgetItem(catalogos, {QStringLiteral("Proveedores")});
    auto* copia = new QTreeWidgetItem(inicio, {QStringLiteral("Proveedores")});
    auto* mas = new QTreeWidgetItem(copia, {QStringLiteral("Uno")});
    auto* hondo = new QTreeWidgetItem(mas, {QStringLiteral("Dos")});
    new QTreeWidgetItem(hondo, {QStringLiteral("Tres")});
    // "Uno" is at level 2, "Dos" at 3 and "Tres" at 4, while the first root only reaches level 2.
    // Looking at the first root alone would give 2.
    EXPECT_EQ(MaxNivelArbol(&arbol), 4);  // the deepest branch is under the second root

    EXPECT_TRUE(EsNodoRaiz(barra));
    EXPECT_FALSE(EsNodoRaiz(catalogos));
    EXPECT_FALSE(EsNodoRaiz(nullptr));
    EXPECT_FALSE(EsNodoBarraInicio(barra));
    EXPECT_TRUE(EsNodoBarraInicio(inicio));
    EXPECT_FALSE(EsNodoBarraInicio(copia));

    arbol.expandAll();
    // Everything starts expanded, so the collapsing can be seen. With limit 1, level 0 stays open
    // and level 1 closes. Only the first root is passed, yet `copia` under the second closes as
    // well, so the walk goes on to the siblings.
    ExpandeArbolNivel(arbol.topLevelItem(0), 0, 1, &arbol);
    EXPECT_TRUE(barra->isExpanded());
    EXPECT_TRUE(inicio->isExpanded());
    EXPECT_FALSE(catalogos->isExpanded());
    EXPECT_FALSE(copia->isExpanded());
    // Limit 0 closes the roots themselves.
    ExpandeArbolNivel(arbol.topLevelItem(0), 0, 0, &arbol);
    EXPECT_FALSE(barra->isExpanded());
    // With the tree's full depth as the limit, 4 here, the nodes at levels 1 and 3 open again.
    ExpandeArbolNivel(arbol.topLevelItem(0), 0, MaxNivelArbol(&arbol), &arbol);
    EXPECT_TRUE(catalogos->isExpanded());
    EXPECT_TRUE(hondo->isExpanded());
    EXPECT_EQ(proveedores->parent(), catalogos);
}

}  // namespace
