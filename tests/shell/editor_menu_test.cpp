// The menu editor's model: the operations, the enabling rules, the save with the change stamp,
// the export and the restores.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include "base_menus.h"
#include "platform/programa/carpeta.h"
#include "shell/derechos_menu.h"
#include "shell/editor_menu.h"
#include "shell/menus_xml.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Encodes a 4 by 4 red image as PNG in memory, so PonImagen receives bytes that really decode as a
// picture. The tests call it again to get the expected bytes, which relies on encoding the same
// image giving the same result each time.
QByteArray PngRojo()
{
    QImage i(4, 4, QImage::Format_RGB32);
    i.fill(Qt::red);
    QByteArray b;
    QBuffer buffer(&b);
    buffer.open(QIODevice::WriteOnly);
    i.save(&buffer, "PNG");
    return b;
}

// Runs each test once per database engine, starting from the same small menu. The literal IDs,
// positions and counts in the tests all come from the rows inserted in SetUp, so adding a row
// there changes what they must expect.
class EditorDeMenu : public PruebaMenus {
protected:
    void SetUp() override
    {
        PruebaMenus::SetUp();
        // A skip raised in the base SetUp only ends that function. Without this return the inserts
        // would run on a connection that was never prepared.
        if (IsSkipped()) return;
        // Menu bar 1 (options 2 "Catálogos" with 3 and 4, then 5), quick-start bar -1 with a copy
        // of 3, and a level-0 row of neither kind.
        Ejecuta(QStringLiteral(
            "INSERT INTO AU_OpcionesGenerales (OpcionesMenu_Version, OpcionesMenu_Cambio) VALUES (4, 0);"
            "INSERT INTO AU_OpcionesMenu (Menu_ID, Menu_Posicion, Menu_Nombre, Menu_Padre, Menu_Nivel, Menu_NombreInterno, "
            "Menu_Alignment) VALUES "
            "(1, 1, 'Barra de menú 1', 0, 0, '', 4), (2, 1, 'Catálogos', 1, 1, 'CAT', 4), (3, 1, 'Productos', 2, 2, 'PROD', 4), "
            "(4, 2, 'Proveedores', 2, 2, 'PROV', 4), (5, 2, 'Compras', 1, 1, 'COMP', 4), "
            "(-1, 2, 'Barra de inicio rápido 1', 0, 0, '', 4), (-2, 1, 'Productos', -1, 1, 'PROD', 4), "
            "(9, 3, 'Sin clase', 0, 0, '', 4);"
            "INSERT INTO AU_Usuario (Usuario_ID, Usuario_Nombre) VALUES (2, 'Ana');"
            "INSERT INTO AU_DerechosUsuario VALUES (2, 4, 'x'), (2, 9, 'y')"));
    }

    // Returns the first column of the first row, or an invalid QVariant when the query fails or
    // finds no row. toInt() reads that as 0 and toString() as empty.
    QVariant Valor(const QString& sql, const QVariantList& v = {})
    {
        const auto rs = con->Ejecuta(sql, v);
        return rs && !rs->EOF_() ? rs->Campo(0) : QVariant();
    }
    // Options as "id:parent:level:position:name", in id order.
    QStringList Filas()
    {
        // The numeric order puts the quick-start bars and their entries, which have negative IDs,
        // ahead of the menu options. A failed query gives an empty list.
        QStringList r;
        const auto rs = con->Ejecuta(
            QStringLiteral("SELECT Menu_ID, Menu_Padre, Menu_Nivel, Menu_Posicion, Menu_Nombre FROM AU_OpcionesMenu ORDER BY Menu_ID"));
        for (; rs && !rs->EOF_(); rs->MoveNext())
            r << QStringLiteral("%1:%2:%3:%4:%5")
                     .arg(rs->Campo(0).toInt())
                     .arg(rs->Campo(1).toInt())
                     .arg(rs->Campo(2).toInt())
                     .arg(rs->Campo(3).toInt())
                     .arg(rs->Campo(4).toString());
        return r;
    }
};

TEST_P(EditorDeMenu, OperacionesGuardarYVolverACargar)
{
    EditorMenu e;
    ASSERT_TRUE(e.Carga(con));
    // Eight rows are inserted and seven are loaded, because row 9 hangs from no bar.
    EXPECT_EQ(e.OrdenArbol().size(), 7u);  // the level-0 row of neither kind is left out
    EXPECT_EQ(e.MaxNivel(), 2);
    // This index is kept while nodes are added and moved below, so those operations must not
    // renumber existing nodes. No index taken before Elimina is used after it.
    const int productos = e.IndiceDeOpcion(3);

    // Add under "Compras" (it becomes a heading), insert before "Proveedores", rename, move,
    // picture, quick-start copy, configure, delete.
    const int nuevo = e.AgregaSubmenu(e.IndiceDeOpcion(5));
    // The highest loaded ID is 5, so counting from the loaded nodes would give 6 and later run
    // into row 9. The number has to come from the table.
    EXPECT_EQ(e.Nodos()[size_t(nuevo)].id, 10);  // past the table's 9
    // "Compras" held COMP until it gained a child; becoming a heading clears its internal name.
    EXPECT_TRUE(e.Nodos()[size_t(e.IndiceDeOpcion(5))].nombreInterno.isEmpty());
    const int insertado = e.InsertaOpcion(e.IndiceDeOpcion(4));
    EXPECT_EQ(e.Nodos()[size_t(insertado)].id, 11);
    EXPECT_EQ(e.Nodos()[size_t(insertado)].alignment, 4);
    e.Renombra(insertado, QStringLiteral("Unidades"));
    // Under "Catálogos" the order goes from Productos, Unidades, Proveedores to Unidades,
    // Productos, Proveedores. With Proveedores deleted later, Unidades is saved at position 1 and
    // Productos at 2.
    EXPECT_TRUE(e.Mueve(productos, false));   // Productos goes below Unidades
    EXPECT_FALSE(e.Mueve(e.IndiceDeOpcion(4), false));  // already the last
    EXPECT_TRUE(e.PonImagen(productos, PngRojo(), QStringLiteral("/x/icono.min.png")));
    // The extension is taken from the first dot of the file name, not the last: "icono.min.png"
    // gives "min.png".
    EXPECT_EQ(e.Nodos()[size_t(productos)].extension, QStringLiteral("min.png"));
    EXPECT_EQ(e.Nodos()[size_t(productos)].style, 3);
    // The copy is a node of its own under bar -1. Quick-start IDs count downwards, so after -2
    // comes -3, and the bar created further down takes -4 from the same sequence.
    const int copia = e.AgregaABarraInicio(productos, 1);
    EXPECT_EQ(e.Nodos()[size_t(copia)].id, -3);
    EXPECT_EQ(e.Nodos()[size_t(copia)].captionPos, 4);
    EXPECT_EQ(e.Nodos()[size_t(copia)].width, 80);
    EXPECT_EQ(e.Nodos()[size_t(copia)].height, 64);
    EXPECT_EQ(e.Nodos()[size_t(copia)].nombreInterno, QStringLiteral("PROD"));
    EXPECT_EQ(e.Nodos()[size_t(copia)].imagen, PngRojo());
    // The reference is taken after the last insertion and used for the last time before Elimina
    // and CreaBarra change the set of nodes.
    NodoMenu& n = e.Nodo(insertado);
    n.nombreInterno = QStringLiteral("UNID");
    // Longer than what is stored: 120 characters go in and the saved tooltip is expected to hold
    // 100.
    n.tooltip = QString(120, QLatin1Char('t'));
    n.beginGroup = true;
    n.controlType = 1;
    e.Elimina(e.IndiceDeOpcion(4));
    const int barra = e.CreaBarra(true);
    // Bars are numbered within their kind. One quick-start bar exists already, so this one is
    // named 2 although the menu has two bars in all.
    EXPECT_EQ(e.Nodos()[size_t(barra)].nombre, QStringLiteral("Barra de inicio rápido 2"));
    EXPECT_EQ(e.Nodos()[size_t(barra)].id, -4);
    EXPECT_TRUE(e.Cambiado());

    // Saving with true is the maintenance user's save, which raises the menu version, here from 4
    // to 5.
    ASSERT_EQ(e.Guarda(con, true), EditorMenu::Guardado::Guardado);
    EXPECT_FALSE(e.Cambiado());
    // The bars share one run of positions: 1 for the menu bar, 2 for the first quick-start bar and
    // 3 for the new one, a place that row 9 held before the save.
    EXPECT_EQ(Filas(), (QStringList{"-4:0:0:3:Barra de inicio rápido 2", "-3:-1:1:2:Productos", "-2:-1:1:1:Productos",
                                    "-1:0:0:2:Barra de inicio rápido 1", "1:0:0:1:Barra de menú 1", "2:1:1:1:Catálogos",
                                    "3:2:2:2:Productos", "5:1:1:2:Compras", "10:5:2:1:Nuevo", "11:2:2:1:Unidades"}));
    // The deleted option and the row of neither kind went with their rights.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM AU_DerechosUsuario")).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Menu_ToolTip FROM AU_OpcionesMenu WHERE Menu_ID = 11")).toString().size(), 100);
    EXPECT_EQ(Valor(QStringLiteral("SELECT OpcionesMenu_Version FROM AU_OpcionesGenerales")).toInt(), 5);

    // A second model reads everything from the database, so these checks cannot be met by values
    // left in the first one.
    EditorMenu otra;
    ASSERT_TRUE(otra.Carga(con));
    const NodoMenu& u = otra.Nodos()[size_t(otra.IndiceDeOpcion(11))];
    EXPECT_EQ(u.nombreInterno, QStringLiteral("UNID"));
    EXPECT_TRUE(u.beginGroup);
    EXPECT_EQ(u.controlType, 1);
    EXPECT_EQ(otra.Nodos()[size_t(otra.IndiceDeOpcion(-3))].imagen, PngRojo());
    EXPECT_EQ(otra.Nodos()[size_t(otra.IndiceDeOpcion(3))].extension, QStringLiteral("min.png"));
    // A file that is not a picture loses the option's picture.
    EXPECT_FALSE(otra.PonImagen(otra.IndiceDeOpcion(3), QByteArray("texto"), QStringLiteral("a.png")));
    EXPECT_TRUE(otra.Nodos()[size_t(otra.IndiceDeOpcion(3))].imagen.isEmpty());
}

TEST_P(EditorDeMenu, HabilitacionParaElMantenimientoYLosDemas)
{
    EditorMenu e;
    ASSERT_TRUE(e.Carga(con));
    using H = HabilitacionMenu;
    // One option with one kind of user and the commands expected to be enabled. Up and down follow
    // the place among siblings: 2 comes first and can only go down, 4 comes last and can only go
    // up, and -2 is alone on its bar and can do neither. Only the leaves 3 and 4 can go to
    // quick-start. Without maintenance, structure commands are off except deleting a quick-start
    // bar or entry.
    struct Caso {
        int32_t opcion;
        bool mantenimiento;
        H esperada;
    };
    // Fields: submenu, insert, delete, rename, configure, add picture, remove picture, quick-start, up, down.
    const Caso casos[] = {
        {1, true, H{true, false, true, false, false, false, false, false, false, false}},
        {1, false, H{}},
        {-1, true, H{false, false, true, false, false, false, false, false, false, false}},
        {-1, false, H{false, false, true, false, false, false, false, false, false, false}},
        {2, true, H{true, true, true, true, true, true, false, false, false, true}},
        {2, false, H{false, false, false, false, true, true, false, false, false, true}},
        {3, true, H{true, true, true, true, true, true, false, true, false, true}},
        {4, false, H{false, false, false, false, true, true, false, true, true, false}},
        {-2, true, H{false, false, true, true, true, true, false, false, false, false}},
        {-2, false, H{false, false, true, false, true, true, false, false, false, false}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.opcion << (c.mantenimiento ? " mantenimiento" : " otro"));
        EXPECT_EQ(e.Habilita(e.IndiceDeOpcion(c.opcion), c.mantenimiento), c.esperada);
    }
    // In every case of the table quitarImagen is false, as no seeded option has a picture. Giving
    // one to option 4 turns it on.
    e.PonImagen(e.IndiceDeOpcion(4), PngRojo(), QStringLiteral("a.png"));
    EXPECT_TRUE(e.Habilita(e.IndiceDeOpcion(4), false).quitarImagen);
}

TEST_P(EditorDeMenu, UnCambioDeOtraEstacionSeDetectaAlGuardar)
{
    EditorMenu e;
    ASSERT_TRUE(e.Carga(con));
    // This unsaved option takes ID 10, the same number the other editor is about to use. Writing
    // it over the other's save would replace a different option.
    e.AgregaSubmenu(e.IndiceDeOpcion(5));

    // Another workstation adds an option and saves its menu meanwhile.
    auto otra = base->Abre();
    EditorMenu ajeno;
    // The global connection points at the other session while the second editor loads, edits and
    // saves, and is put back before the first editor saves.
    gConexionMenu = otra;
    ASSERT_TRUE(ajeno.Carga(otra));
    ajeno.Renombra(ajeno.AgregaSubmenu(ajeno.IndiceDeOpcion(2)), QStringLiteral("De la otra estación"));
    // Saved with false, so the version stays at 4. The clash therefore has to be noticed through
    // the change stamp, since the version looks the same.
    ASSERT_EQ(ajeno.Guarda(otra, false), EditorMenu::Guardado::Guardado);
    gConexionMenu = con;

    const QStringList antes = Filas();
    EXPECT_EQ(e.Guarda(con, true), EditorMenu::Guardado::CambioAjeno);
    EXPECT_EQ(Filas(), antes);  // the other workstation's option stands, nothing of this save
    // The refused save was a maintenance one, which would have raised the version to 5 had any
    // part of it been kept.
    EXPECT_EQ(Valor(QStringLiteral("SELECT OpcionesMenu_Version FROM AU_OpcionesGenerales")).toInt(), 4);
    // Reloaded, the save goes through.
    ASSERT_TRUE(e.Carga(con));
    // After reloading, ID 10 is the other workstation's option; the unsaved one of the same number
    // is gone from the model.
    EXPECT_GE(e.IndiceDeOpcion(10), 0);
    e.Renombra(e.IndiceDeOpcion(10), QStringLiteral("Revisada"));
    EXPECT_EQ(e.Guarda(con, false), EditorMenu::Guardado::Guardado);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Menu_Nombre FROM AU_OpcionesMenu WHERE Menu_ID = 10")).toString(), QStringLiteral("Revisada"));
    // A save by anyone but the maintenance user leaves the version alone; the menu version
    // is not capped at 255.
    EXPECT_EQ(Valor(QStringLiteral("SELECT OpcionesMenu_Version FROM AU_OpcionesGenerales")).toInt(), 4);
    Ejecuta(QStringLiteral("UPDATE AU_OpcionesGenerales SET OpcionesMenu_Version = 255"));
    ASSERT_TRUE(e.Carga(con));
    // Flags the model as changed without editing a node, so this save is about the version alone:
    // 255 must become 256.
    e.MarcaCambio();
    EXPECT_EQ(e.Guarda(con, true), EditorMenu::Guardado::Guardado);
    EXPECT_EQ(Valor(QStringLiteral("SELECT OpcionesMenu_Version FROM AU_OpcionesGenerales")).toInt(), 256);
}

TEST_P(EditorDeMenu, AparienciaSinFilaYTamanos)
{
    // Without the general row the load still succeeds with the default look, and the save has to
    // create the row, counting the version from nothing to 1.
    Ejecuta(QStringLiteral("DELETE FROM AU_OpcionesGenerales"));
    EditorMenu e;
    ASSERT_TRUE(e.Carga(con));
    EXPECT_EQ(e.apariencia, AparienciaEditor{});
    EXPECT_EQ(e.apariencia.ancho, 80);
    EXPECT_EQ(e.apariencia.alto, 64);
    e.apariencia.fuente = QStringLiteral("Tahoma");
    e.apariencia.estiloFuente = 1;
    e.apariencia.fondo = CombinacionesColores()[3].fondo;
    e.MarcaCambio();
    ASSERT_EQ(e.Guarda(con, true), EditorMenu::Guardado::Guardado);
    EXPECT_EQ(Valor(QStringLiteral("SELECT OpcionesMenu_Version FROM AU_OpcionesGenerales")).toInt(), 1);
    EditorMenu otra;
    ASSERT_TRUE(otra.Carga(con));
    EXPECT_EQ(otra.apariencia, e.apariencia);
    // Sizes fit one byte: 0 to 255 pass, while 256, -1, text and an empty string all become 0
    // instead of being clamped to the nearest limit.
    for (const auto& [texto, valor] : std::vector<std::pair<QString, int>>{
             {QStringLiteral("80"), 80}, {QStringLiteral("255"), 255}, {QStringLiteral("256"), 0}, {QStringLiteral("-1"), 0},
             {QStringLiteral("x"), 0}, {QString(), 0}})
        EXPECT_EQ(TextoATamano(texto), valor) << texto.toStdString();
    EXPECT_EQ(CombinacionesColores().size(), 11u);
}

TEST_P(EditorDeMenu, ExportacionYLasTresRestauraciones)
{
    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(QStringLiteral("Menus.xml"));
    EditorMenu e;
    ASSERT_TRUE(e.Carga(con));
    // Saving first means that the export and the snapshot of rows are both taken from the table as
    // the editor leaves it.
    ASSERT_EQ(e.Guarda(con, true), EditorMenu::Guardado::Guardado);
    ASSERT_EQ(ExportaMenusXML(archivo), ExportacionMenus::Generado);
    const QStringList guardado = Filas();

    // Edits saved afterwards: an option renamed, one added.
    ASSERT_TRUE(e.Carga(con));
    e.Renombra(e.IndiceDeOpcion(5), QStringLiteral("Compras locales"));
    e.AgregaSubmenu(e.IndiceDeOpcion(5));
    ASSERT_EQ(e.Guarda(con, true), EditorMenu::Guardado::Guardado);
    // Shows that the edits reached the table; otherwise the restore below would match the snapshot
    // without having done anything.
    EXPECT_NE(Filas(), guardado);

    // "Menú predeterminado": the file's menu again.
    ASSERT_TRUE(ImportaMenusXML(1, archivo));
    EXPECT_EQ(Filas(), guardado);
    // "Agregar las nuevas opciones": an option only the file has is added, the rest kept.
    Ejecuta(QStringLiteral("DELETE FROM AU_DerechosUsuario WHERE Menu_ID = 4; DELETE FROM AU_OpcionesMenu WHERE Menu_ID = 4"));
    ASSERT_TRUE(ImportaMenusXML(2, archivo));
    // The option returns with its old ID, parent and position, not as a new one at the end.
    EXPECT_TRUE(Filas().contains(QStringLiteral("4:2:2:2:Proveedores")));
    // "Solo los colores y el tipo de letra": the default look.
    ASSERT_TRUE(e.Carga(con));
    e.apariencia.fuente = QStringLiteral("Courier");
    e.apariencia = AparienciaEditor{};
    EXPECT_EQ(e.apariencia.fuente, QStringLiteral("Arial"));
    EXPECT_EQ(e.apariencia.fondo, kColorSistemaFondo);
}

}  // namespace

// googletest runs TEST_P bodies only for an instantiated suite; this supplies the engines for the
// tests above.
PROVEXA_INSTANCIA_MOTORES(EditorDeMenu);
