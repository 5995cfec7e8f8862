// The menu editor window driven as a user would: what its buttons allow for each selection and
// user, its questions, the settings dialog, the help line, the adjust of the quick-start
// buttons, the pop-up menu with its quick-start list, the level slider and the save.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "base_menus.h"
#include "platform/controls/ayuda.h"
#include "platform/programa/carpeta.h"
#include "shell/editor_menu.h"
#include "shell/menus_xml.h"
#include "shell/usuarios.h"
#include "shell/forms/frm_cat_menu.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Runs the editor window over a small seeded menu in the database. Option ids are positive under
// menu bars and negative under quick-start bars. Cases switch users by assigning gUsuarioID, where
// 0 is the maintenance login, and queue the answers to the window's questions in `dialogos` before
// acting.
class VentanaEditorMenu : public PruebaMenus {
protected:
    void SetUp() override
    {
        PruebaMenus::SetUp();
        // A skip inside the base SetUp() returns from that function alone, so without this check
        // the seeding would go on with no connection.
        if (IsSkipped()) return;
        // An earlier test that ended the program leaves new event loops returning at once; one
        // pass of the application's own loop clears that, so the modal dialog below waits.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        // The timer is queued first, so this loop starts, handles the quit and returns.
        QCoreApplication::exec();
        // Menu bar 1 ("Catálogos" 2 with 3 and 4, then "Compras" 5), quick-start bar -1 with a
        // button -2 copied from 3. The saves here leave the program folder's menu file alone.
        Ejecuta(QStringLiteral(
            "INSERT INTO AU_OpcionesGenerales (OpcionesMenu_Version, OpcionesMenu_Cambio, OpcionesMenu_XMLAutomatico) "
            "VALUES (4, 0, 0);"
            "INSERT INTO AU_OpcionesMenu (Menu_ID, Menu_Posicion, Menu_Nombre, Menu_Padre, Menu_Nivel, Menu_NombreInterno, "
            "Menu_Alignment, Menu_Width, Menu_Height) VALUES "
            "(1, 1, 'Barra de menú 1', 0, 0, '', 4, 0, 0), (2, 1, 'Catálogos', 1, 1, 'CAT', 4, 0, 0), "
            "(3, 1, 'Productos', 2, 2, 'PROD', 4, 0, 0), (4, 2, 'Proveedores', 2, 2, 'PROV', 4, 0, 0), "
            "(5, 2, 'Compras', 1, 1, 'COMP', 4, 0, 0), (-1, 2, 'Barra de inicio rápido 1', 0, 0, '', 4, 0, 0), "
            "(-2, 1, 'Productos', -1, 1, 'PROD', 4, 80, 64);"
            "INSERT INTO AU_Usuario (Usuario_ID, Usuario_Nombre) VALUES (2, 'Ana');"
            "INSERT INTO AU_DerechosUsuario VALUES (2, 3, 'x'), (2, 4, 'y')"));
        // The callback captures the fixture, so TearDown() has to replace it before the fixture is
        // destroyed.
        controles::InstalaLineaAyuda([this](const QString& t) { ayuda = t; });
        gUsuarioID = 0;  // the maintenance login
    }
    void TearDown() override
    {
        controles::InstalaLineaAyuda({});
        // Windows declared inside a case are already destroyed by now; this reaches top-level
        // widgets left on the heap. The flush deletes them before the base class tears down what
        // they may be using.
        for (QWidget* w : QApplication::topLevelWidgets()) w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PruebaMenus::TearDown();
    }

    // Returns the first column of the first row, or an invalid QVariant when the query fails or
    // finds no row; toInt() turns that into 0.
    QVariant Valor(const QString& sql, const QVariantList& v = {})
    {
        const auto rs = con->Ejecuta(sql, v);
        return rs && !rs->EOF_() ? rs->Campo(0) : QVariant();
    }

    // Finds a control by object name at whatever depth below `f`. It has to return a value, so it
    // uses EXPECT rather than ASSERT: a wrong name is reported, and the caller still gets the null
    // pointer.
    template <typename T = QPushButton>
    static T* Control(QWidget* f, const char* nombre)
    {
        T* w = f->findChild<T*>(QString::fromLatin1(nombre));
        EXPECT_NE(w, nullptr) << nombre;
        return w;
    }
    // Changing the tree's current item emits the same signal as a click on it, so the window
    // refreshes its buttons as it would for a user.
    static void Selecciona(FrmCatMenu& f, int32_t opcion)
    {
        QTreeWidgetItem* item = f.NodoDeOpcion(opcion);
        ASSERT_NE(item, nullptr) << opcion;
        item->treeWidget()->setCurrentItem(item);
    }
    // Runs `accion` on the modal dialog as soon as it shows.
    static void AlMostrarse(std::function<void(QDialog*)> accion)
    {
        // Must be called before the action that opens the dialog. That action blocks in the
        // dialog's own event loop, and the zero timer fires inside it. `accion` has to close the
        // dialog, or the blocked call does not return. It is copied into the lambda because this
        // function has long returned by then.
        QTimer::singleShot(0, [accion] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            accion(d);
        });
    }

    // Last text sent to the help line.
    QString ayuda;
};

TEST_P(VentanaEditorMenu, BotonesSegunSeleccionYUsuario)
{
    // The enabled names are gathered in this order, so the lists in the table below must keep it
    // too.
    const char* const botones[] = {"btnAgregar",       "btnInsertar",     "btnEliminar",   "btnConfigurar", "BtnMoverArriba",
                                   "BtnMoverAbajo",    "btnAgregarImagen", "btnQuitarImagen"};
    // Moves depend on the place among siblings: option 2 comes first under its bar and can go
    // down, 5 comes last and can go up, and -2 is alone and can do neither. Bars cannot be
    // configured or moved. User 2 may not add, insert or delete under a menu bar, but may delete
    // quick-start bars and their buttons. btnQuitarImagen is in no list because the seeded options
    // have no image.
    const struct {
        long usuario;
        int32_t opcion;
        QStringList habilitados;
    } casos[] = {
        {0, 1, {"btnAgregar", "btnEliminar"}},
        {0, -1, {"btnEliminar"}},
        {0, 2, {"btnAgregar", "btnInsertar", "btnEliminar", "btnConfigurar", "BtnMoverAbajo", "btnAgregarImagen"}},
        {0, 5, {"btnAgregar", "btnInsertar", "btnEliminar", "btnConfigurar", "BtnMoverArriba", "btnAgregarImagen"}},
        {0, -2, {"btnEliminar", "btnConfigurar", "btnAgregarImagen"}},
        {2, 1, {}},
        {2, -1, {"btnEliminar"}},
        {2, 3, {"btnConfigurar", "BtnMoverAbajo", "btnAgregarImagen"}},
        {2, -2, {"btnEliminar", "btnConfigurar", "btnAgregarImagen"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("usuario %1, opción %2").arg(c.usuario).arg(c.opcion).toStdString());
        // Set before the window is built, so that its start-up state, such as the kind of bar
        // preselected, is the one for this user.
        gUsuarioID = c.usuario;
        FrmCatMenu f;
        f.show();
        Selecciona(f, c.opcion);
        QStringList habilitados;
        for (const char* b : botones)
            if (Control(&f, b)->isEnabled()) habilitados << QString::fromLatin1(b);
        EXPECT_EQ(habilitados, c.habilitados);
        // Selecting an option is not a change, so there is nothing to save yet.
        EXPECT_FALSE(Control(&f, "Btn_Grabar")->isEnabled());
        // Other users may only create quick-start bars.
        EXPECT_EQ(Control<QRadioButton>(&f, "OpcBarraMenu")->isEnabled(), c.usuario == 0);
        // The maintenance user starts with menu bars selected; others start on the one kind they
        // can create.
        EXPECT_EQ(Control<QRadioButton>(&f, "OpcBarraInicio")->isChecked(), c.usuario != 0);
        EXPECT_TRUE(Control(&f, "Btn_CrearBarra")->isEnabled());
        EXPECT_EQ(Control<QCheckBox>(&f, "chXMLAutomatico")->isEnabled(), c.usuario == 0);
    }
}

TEST_P(VentanaEditorMenu, EliminarPreguntaDosVecesYGrabarLoLleva)
{
    FrmCatMenu f;
    f.show();
    Selecciona(f, 2);
    // The second question is asked because option 2 has sub-options; deleting an option without
    // them asks just the first.
    const QStringList preguntas = {QStringLiteral("¿Desea elminar Catálogos?"),
                                   QStringLiteral("Catálogos contiene Submenus, ¿Desea eliminarlo?")};
    // Cancel at the second question keeps everything.
    dialogos->respuestas = {Respuesta::Aceptar, Respuesta::Cancelar};
    Control(&f, "btnEliminar")->click();
    EXPECT_EQ(dialogos->Textos(), preguntas);
    EXPECT_NE(f.NodoDeOpcion(2), nullptr);
    EXPECT_FALSE(Control(&f, "Btn_Grabar")->isEnabled());

    dialogos->Limpia();
    // Both answers have to be queued before the click, since the click runs through both questions
    // before it returns.
    dialogos->respuestas = {Respuesta::Aceptar, Respuesta::Aceptar};
    Control(&f, "btnEliminar")->click();
    EXPECT_EQ(dialogos->Textos(), preguntas);
    EXPECT_EQ(f.NodoDeOpcion(2), nullptr);
    // Option 3 goes with its parent although it was not selected. The seven rows counted next are
    // the whole seed: 1 to 5, -1 and -2.
    EXPECT_EQ(f.NodoDeOpcion(3), nullptr);
    // Nothing is written before the save.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM AU_OpcionesMenu")).toInt(), 7);
    ASSERT_TRUE(Control(&f, "Btn_Grabar")->isEnabled());
    Control(&f, "Btn_Grabar")->click();
    EXPECT_FALSE(Control(&f, "Btn_Grabar")->isEnabled());
    // Saving removes the deleted option and its two sub-options.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM AU_OpcionesMenu WHERE Menu_ID IN (2, 3, 4)")).toInt(), 0);
    // User 2's two rights were on options 3 and 4, so they go with them.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM AU_DerechosUsuario")).toInt(), 0);
    // Compras was second under the bar; with Catálogos gone it is renumbered from 2 to 1.
    EXPECT_EQ(Valor(QStringLiteral("SELECT Menu_Posicion FROM AU_OpcionesMenu WHERE Menu_ID = 5")).toInt(), 1);
}

TEST_P(VentanaEditorMenu, SoloElUsuarioDeMantenimientoEscribeElMenuDeTodasLasEmpresas)
{
    // An administrator of the company (no maintenance password set: nobody is the maintenance
    // user), and the maintenance login with the automatic file on and off.
    Ejecuta(QStringLiteral("INSERT INTO AU_Usuario (Usuario_ID, Usuario_Nombre) VALUES (1, 'Supervisor')"));
    // Makes the group of supervisors exist, so that user 1 is a real administrator and still not
    // the maintenance user.
    ASSERT_TRUE(AseguraGrupoSupervisores(*con));
    // The last two fields are the expected outcome: whether the local file exists after the save,
    // and the version in the database. Writing the file is what raises the version, from 4 to 5; a
    // save that leaves the file alone keeps 4.
    struct Caso {
        const char* quien;
        long usuario;
        bool automatico;
        bool archivo;
        int version;
    } const casos[] = {
        {"administrador", 1, true, false, 4},
        {"mantenimiento sin archivo", 0, false, false, 4},
        {"mantenimiento", 0, true, true, 5},
    };
    const QString local = CarpetaPrograma() + QStringLiteral("Menus.xml");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.quien);
        // The file and the version are reset so that a case cannot pass on what the previous one
        // wrote.
        QFile::remove(local);
        Ejecuta(QStringLiteral("UPDATE AU_OpcionesGenerales SET OpcionesMenu_Version = 4"));
        gUsuarioID = c.usuario;
        FrmCatMenu f;
        f.show();
        // setChecked() works on a disabled box too. The administrator's case therefore reaches the
        // save with the option on, and shows that the user is checked there and not just by
        // disabling the box.
        Control<QCheckBox>(&f, "chXMLAutomatico")->setChecked(c.automatico);
        ASSERT_TRUE(f.Grabar());
        EXPECT_EQ(QFile::exists(local), c.archivo);
        EXPECT_EQ(Valor(QStringLiteral("SELECT OpcionesMenu_Version FROM AU_OpcionesGenerales")).toInt(), c.version);
        if (c.archivo) {
            ArchivoMenus a;
            ASSERT_EQ(LeeMenusXML(local, a), LecturaMenus::Leido);
            EXPECT_EQ(a.generales.version, 5);
            // The file also records the version of the embedded menus it was based on, apart from
            // its own version.
            EXPECT_EQ(a.generales.versionBase, VersionArchivoMenus(MenusXMLEmbebido()));
        }
    }
    // The file sits in the program folder, where later cases would find it.
    QFile::remove(local);
}

TEST_P(VentanaEditorMenu, CerrarConCambiosPregunta)
{
    FrmCatMenu f;
    f.show();
    // A new bar is enough of a change to enable the save and trigger the question on closing.
    Control(&f, "Btn_CrearBarra")->click();
    ASSERT_TRUE(Control(&f, "Btn_Grabar")->isEnabled());
    // Both cases use the same window, so the order matters: Cancelar has to leave it open for No
    // to close it. The stored count stays at 1 in both, because the new bar exists just in the
    // window.
    const struct {
        Respuesta respuesta;
        bool abierta;
        int barras;  // menu bars stored afterwards
    } casos[] = {
        {Respuesta::Cancelar, true, 1},
        {Respuesta::No, false, 1},
    };
    for (const auto& c : casos) {
        dialogos->Limpia();
        dialogos->respuestas = {c.respuesta};
        Control(&f, "Btn_Salir")->click();
        EXPECT_EQ(dialogos->Textos(), QStringList{textos::kSeRealizaronCambiosMenu});
        EXPECT_EQ(f.isVisible(), c.abierta);
        // Level 0 holds the bars, and the positive id leaves out the quick-start ones.
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM AU_OpcionesMenu WHERE Menu_Nivel = 0 AND Menu_ID > 0")).toInt(),
                  c.barras);
    }
}

TEST_P(VentanaEditorMenu, ConfigurarAplicaOSaleSinCambiar)
{
    FrmCatMenu f;
    f.show();
    Selecciona(f, 5);
    // "Salir" leaves the option as it was; the internal key is editable for this option.
    AlMostrarse([](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("frmCatMenu_Configura"));
        EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("lblTitulo"))->text(), QStringLiteral("Configurar opción de menú Compras"));
        EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("txtMenuID"))->text(), QStringLiteral("5"));
        EXPECT_TRUE(d->findChild<QLineEdit*>(QStringLiteral("txtMenuNombre"))->isEnabled());
        d->findChild<QLineEdit*>(QStringLiteral("txtToolTipText"))->setText(QStringLiteral("no se aplica"));
        d->findChild<QPushButton*>(QStringLiteral("Btn_Cancelar"))->click();
    });
    // Does not return until the prepared handler has closed the dialog.
    Control(&f, "btnConfigurar")->click();
    // The tooltip typed before leaving was discarded, so the option does not count as changed.
    EXPECT_FALSE(Control(&f, "Btn_Grabar")->isEnabled());

    AlMostrarse([](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("txtMenuNombre"))->setText(QStringLiteral("COMPRAS2"));
        d->findChild<QLineEdit*>(QStringLiteral("txtToolTipText"))->setText(QStringLiteral("Compras del día"));
        d->findChild<QComboBox*>(QStringLiteral("Cmb_Style"))->setCurrentIndex(2);
        d->findChild<QLineEdit*>(QStringLiteral("txtWidth"))->setText(QStringLiteral("300"));
        d->findChild<QLineEdit*>(QStringLiteral("txtHeight"))->setText(QStringLiteral("40"));
        d->findChild<QCheckBox*>(QStringLiteral("ChBeginGroup"))->setChecked(true);
        d->findChild<QPushButton*>(QStringLiteral("Btn_Aplicar"))->click();
    });
    Control(&f, "btnConfigurar")->click();
    // Bold in the tree marks an option that begins a group; the label checked next says the same
    // for the selected option.
    EXPECT_TRUE(f.NodoDeOpcion(5)->font(0).bold());
    EXPECT_FALSE(Control<QLabel>(&f, "lblInicioGrupo")->isHidden());
    EXPECT_EQ(Control<QLabel>(&f, "lblMenuNombre")->text(), QStringLiteral("Nombre del menú: COMPRAS2"));
    ASSERT_TRUE(Control(&f, "Btn_Grabar")->isEnabled());
    Control(&f, "Btn_Grabar")->click();
    const auto rs = con->Ejecuta(QStringLiteral("SELECT Menu_NombreInterno, Menu_ToolTip, Menu_Style, Menu_Width, Menu_Height, "
                                                "Menu_BeginGroup FROM AU_OpcionesMenu WHERE Menu_ID = 5"));
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(rs->Campo(0).toString(), QStringLiteral("COMPRAS2"));
    EXPECT_EQ(rs->Campo(1).toString(), QStringLiteral("Compras del día"));
    EXPECT_EQ(rs->Campo(2).toInt(), 2);
    EXPECT_EQ(rs->Campo(3).toInt(), 0);  // 300 is outside 0..255
    EXPECT_EQ(rs->Campo(4).toInt(), 40);
    EXPECT_EQ(rs->Campo(5).toInt(), 1);

    // An option with sub-options keeps its internal key, and so does any option for other users.
    for (const auto& [usuario, opcion] : {std::pair<long, int32_t>{0, 2}, {2, 5}}) {
        // Changed while the window is open, so the dialog must look up the user when it opens.
        // Option 2 is locked for having sub-options even for user 0; option 5 was editable for
        // user 0 above and is locked for user 2.
        gUsuarioID = usuario;
        Selecciona(f, opcion);
        // Starts as true so that a dialog that did not open makes the check fail.
        bool editable = true;
        AlMostrarse([&editable](QDialog* d) {
            editable = d->findChild<QLineEdit*>(QStringLiteral("txtMenuNombre"))->isEnabled();
            d->reject();
        });
        f.Configurar();
        EXPECT_FALSE(editable) << usuario << " " << opcion;
    }
}

TEST_P(VentanaEditorMenu, AyudaAlRecibirElFoco)
{
    FrmCatMenu f;
    f.show();
    // The expected texts are compared literally, trailing spaces included.
    const struct {
        const char* control;
        const char* texto;
    } casos[] = {
        {"txtDescripcion", "Texto de ayuda que se muestra en la barra de estado(Es decir ésta barra)"},
        {"OpcBarraInicio", "Indica que la barra que se va a crear es de inicio rápido"},
        {"Btn_CrearBarra", "Crear nueva barra de menú o de inicio rápido"},
        {"btnAgregar", "Agregar un submenú a la opción de menú seleccionada"},
        {"btnInsertar", "Insertar una opción de menú en la posición de la opción de menú seleccionada"},
        {"btnEliminar", "Eliminar la opción de menú seleccionada"},
        {"btnConfigurar", "Configurar parámetros de la opción de menú seleccionada"},
        {"BtnMoverArriba", "Desplazar una posición hacia arriba la opción de menú seleccionada"},
        {"BtnMoverAbajo", "Desplazar una posición hacia abajo la opción de menú seleccionada"},
        {"btnAgregarImagen", "Agregar un ícono a la opción de menú seleccionada"},
        {"btnQuitarImagen", "Quitar el ícono de la opción de menú seleccionada"},
        {"cmbFuentesEstilo", "Indicar si el tipo de letra será el definido por el sistema, o personalizado(definido por el usuario)"},
        {"CmbTipoLetra", "Seleccionar tipo de letra. Para utilizar esta opción es necesario seleccionar la opción personalizada en "
                         "fuentes de estilo"},
        {"cmbCombinacionesPredeterminadas",
         "Seleccionar combinaciones de colores(Color de fondo del menú, letras, resalte y sombra) predefinidas"},
        {"btnColorFondo", "Seleccionar color de fondo del menú"},
        {"btnColorLetras", "Seleccionar color de las letras"},
        {"btnColorResalte", "Seleccionar color de resalte del menú"},
        {"btnColorSombra", "Seleccionar color de la sombra del menú"},
        {"OpcAltoBarra", "Definir si se ajustarán los botones de la(s) barra(s) de inicio rápido conforme al alto predeterminado"},
        {"OpcAnchoyAltoBarra",
         "Definir si se ajustarán los botones de la(s) barra(s) de inicio rápido conforme al ancho y alto predeterminado"},
        {"btnActualizarBarrasInicio",
         "Ajustar todos los botones de la(s) barra(s) de inicio rápido conforme al alto o ancho y alto predeterminado"},
        {"btnReestablecer", "Reestablecer configuración predeterminada(combinación de colores y tipos de letra)"},
        {"Btn_ExportarXML", "Generar archivo de configuración del menú"},
        {"txtAncho", "Ancho predeterminado de los botones de la barra de inicio (al agregar un botón a la barra de inicio se hará "
                     "con este ancho) "},
        {"txtAlto", "Alto predeterminado de los botones de la barra de inicio (al agregar un botón a la barra de inicio se hará "
                    "con este alto) "},
        {"chXMLAutomatico", "Indica si el archivo de configuración del menú se generará automáticamente al grabar"},
    };
    for (const auto& c : casos) {
        // Emptied first, so that a control that says nothing cannot pass with the text of the one
        // before.
        ayuda.clear();
        QWidget* w = f.findChild<QWidget*>(QString::fromLatin1(c.control));
        ASSERT_NE(w, nullptr) << c.control;
        // Sending the event directly reaches controls that could not take the real focus, such as
        // btnQuitarImagen, which is disabled while the option has no image.
        QFocusEvent foco(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(w, &foco);
        EXPECT_EQ(ayuda, QString::fromUtf8(c.texto)) << c.control;
    }
    // The menu-bar choice speaks when it is clicked.
    ayuda.clear();
    Control<QRadioButton>(&f, "OpcBarraMenu")->click();
    EXPECT_EQ(ayuda, QStringLiteral("Indica que la barra que se va a crear es de menú"));

    // The settings dialog's fields.
    FrmCatMenuConfigura d(&f);
    // The dialog is built but not shown; direct events do not need it on screen.
    const struct {
        const char* control;
        const char* texto;
    } dialogo[] = {
        {"ChBeginGroup", "Definir si la opción de menú es inicio de grupo"},
        {"Cmb_ControlType", "Tipo de botón"},
        {"Cmb_Style", "Estilo del botón"},
        {"Cmb_CaptionPos", "Posicion del texto con respecto al icono"},
        {"Cmb_Alignment", "Alineación del botón"},
        {"txtWidth", "Ancho del botón"},
        {"txtHeight", "Alto del botón"},
        {"txtMenuNombre", "Este nombre se utiliza para hacer referencia a esta opción del menú en el código"},
        {"txtToolTipText", "Texto de ayuda para la opción del menú"},
    };
    for (const auto& c : dialogo) {
        ayuda.clear();
        QWidget* w = d.findChild<QWidget*>(QString::fromLatin1(c.control));
        ASSERT_NE(w, nullptr) << c.control;
        QFocusEvent foco(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(w, &foco);
        EXPECT_EQ(ayuda, QString::fromUtf8(c.texto)) << c.control;
    }
}

// The frames carry their own titles, never a name from the code.
TEST_P(VentanaEditorMenu, TitulosDeLosMarcos)
{
    FrmCatMenu f;
    QStringList titulos;
    for (const QGroupBox* g : f.findChildren<QGroupBox*>()) titulos << g->title();
    QStringList esperados{"Imagen", "Barra", "Vista previa", "Ajustar tamaño de la(s) barra(s)",
                          "Boton(es) de la(s) barra(s) de inicio", "Reestablecer configuración"};
    // The order in which findChildren() returns the frames is not part of the check, so both lists
    // are sorted.
    titulos.sort();
    esperados.sort();
    // Joined into plain strings so that a failure prints readable titles.
    EXPECT_EQ(titulos.join(QLatin1Char('|')).toStdString(), esperados.join(QLatin1Char('|')).toStdString());
}

TEST_P(VentanaEditorMenu, AjustarLosBotonesDeInicio)
{
    // Button -2 starts at 80 x 64, and the fields are set to width 90 and height 40. Adjusting the
    // height alone gives 80 x 40, adjusting both gives 90 x 40, and answering No keeps 80 x 64.
    const struct {
        const char* caso;
        bool anchoYAlto;
        Respuesta respuesta;
        int ancho, alto;  // of button -2 afterwards
        bool cambio;
    } casos[] = {
        {"solo el alto", false, Respuesta::Si, 80, 40, true},
        {"alto y ancho", true, Respuesta::Si, 90, 40, true},
        {"No", true, Respuesta::No, 80, 64, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        dialogos->Limpia();
        FrmCatMenu f;
        f.show();
        // Every activation of the window marks the size fields, which enables the adjust.
        auto* ajustar = Control(&f, "btnActualizarBarrasInicio");
        EXPECT_TRUE(ajustar->isEnabled());
        Control<QLineEdit>(&f, "txtAlto")->setText(QStringLiteral("40"));
        Control<QLineEdit>(&f, "txtAncho")->setText(QStringLiteral("90"));
        Control<QRadioButton>(&f, c.anchoYAlto ? "OpcAnchoyAltoBarra" : "OpcAltoBarra")->setChecked(true);
        dialogos->respuestas = {c.respuesta};
        ajustar->click();
        EXPECT_EQ(dialogos->Textos(), QStringList{QStringLiteral("¿Desea ajustar el tamaño de las barra(s) de inicio?")});
        // Read from the editor's own nodes, because the adjusted size does not reach the database
        // until the save. IndiceDeOpcion() turns the option id into a position in that list.
        const NodoMenu& boton = f.Editor().Nodos()[size_t(f.Editor().IndiceDeOpcion(-2))];
        EXPECT_EQ(boton.width, c.ancho);
        EXPECT_EQ(boton.height, c.alto);
        // The options under the menu bar keep their sizes.
        EXPECT_EQ(f.Editor().Nodos()[size_t(f.Editor().IndiceDeOpcion(3))].height, 0);
        EXPECT_EQ(f.Editor().Cambiado(), c.cambio);
        // Either answer clears the marks; typing a size sets them again.
        EXPECT_FALSE(ajustar->isEnabled());
        EXPECT_FALSE(Control<QRadioButton>(&f, "OpcAltoBarra")->isEnabled());
        Control<QLineEdit>(&f, "txtAlto")->setFocus();
        // A real key press stands for the user's typing. It also alters the height in the field,
        // which is why 40 is put back before saving.
        QTest::keyClick(Control<QLineEdit>(&f, "txtAlto"), Qt::Key_5);
        EXPECT_TRUE(ajustar->isEnabled());
        // After a No there is no change to save, and the row still has its seeded size.
        if (!c.cambio) continue;
        Control<QLineEdit>(&f, "txtAlto")->setText(QStringLiteral("40"));
        Control(&f, "Btn_Grabar")->click();
        // The save clears the marks that the typed key had just set.
        EXPECT_FALSE(ajustar->isEnabled());
        EXPECT_EQ(Valor(QStringLiteral("SELECT Menu_Height FROM AU_OpcionesMenu WHERE Menu_ID = -2")).toInt(), c.alto);
        EXPECT_EQ(Valor(QStringLiteral("SELECT Menu_Width FROM AU_OpcionesMenu WHERE Menu_ID = -2")).toInt(), c.ancho);
        // The next case loads its window from the database, so the button's original size is
        // restored there.
        Ejecuta(QStringLiteral("UPDATE AU_OpcionesMenu SET Menu_Width = 80, Menu_Height = 64 WHERE Menu_ID = -2"));
    }
}

TEST_P(VentanaEditorMenu, MenuEmergenteConLaListaDeInicio)
{
    FrmCatMenu f;
    f.show();
    Selecciona(f, 5);
    // The caller owns the returned menu, which describes the window as it was when created. After
    // a change to the selection or the bars, a new one has to be made.
    std::unique_ptr<QMenu> menu(f.CreaMenuEmergente());
    QStringList entradas;
    // Disabled entries get a suffix so that one comparison covers text, order and state. Compras
    // has no image, so removing one is the inactive entry.
    for (QAction* a : menu->actions())
        entradas << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (inactiva)"));
    EXPECT_EQ(entradas, (QStringList{QStringLiteral("&Agregar submenú"), QStringLiteral("&Insertar opción de menú"),
                                     QStringLiteral("&Eliminar opción de menú"), QStringLiteral("&Renombrar"),
                                     QStringLiteral("&Agregar Imagen"), QStringLiteral("&Quitar Imagen (inactiva)"),
                                     QStringLiteral("&Agregar a barra de inicio rápido"), QStringLiteral("&Configurar")}));
    // The list of quick-start bars is a nested menu, with one action for the seeded bar.
    auto* lista = menu->findChild<QMenu*>(QStringLiteral("AgregarBarraInicio"));
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->actions().size(), 1);
    QAction* barra1 = lista->actions()[0];
    EXPECT_EQ(barra1->objectName(), QStringLiteral("ListaBarraInicio(1)"));
    EXPECT_EQ(barra1->text(), QStringLiteral("Barra de inicio rápido 1"));
    barra1->trigger();
    // The bar already held button -2, so the copy of Compras becomes its second child, at index 1.
    QTreeWidgetItem* inicio = f.NodoDeOpcion(-1);
    ASSERT_EQ(inicio->childCount(), 2);
    EXPECT_EQ(inicio->child(1)->text(0), QStringLiteral("Compras"));
    EXPECT_TRUE(Control(&f, "Btn_Grabar")->isEnabled());

    // A second quick-start bar joins the list under its number.
    Control<QRadioButton>(&f, "OpcBarraInicio")->setChecked(true);
    Control(&f, "Btn_CrearBarra")->click();
    // The list is checked for the same option as before, so the selection is put back on 5 after
    // creating the bar.
    Selecciona(f, 5);
    menu.reset(f.CreaMenuEmergente());
    lista = menu->findChild<QMenu*>(QStringLiteral("AgregarBarraInicio"));
    QStringList barras;
    for (QAction* a : lista->actions()) barras << a->objectName() + QLatin1Char('=') + a->text();
    EXPECT_EQ(barras, (QStringList{QStringLiteral("ListaBarraInicio(1)=Barra de inicio rápido 1"),
                                   QStringLiteral("ListaBarraInicio(2)=Barra de inicio rápido 2")}));

    // Without quick-start bars the list reads "(Vacio)", disabled, and so is the entry.
    for (int i = 0; i < 2; ++i) {
        // Guards the front() on the next line, which is undefined on an empty list.
        ASSERT_FALSE(f.Editor().BarrasInicio().empty());
        // The second value of the pair is the bar's position in Nodos(), while Selecciona() wants
        // an option id, so the id is looked up through the node.
        Selecciona(f, f.Editor().Nodos()[size_t(f.Editor().BarrasInicio().front().second)].id);
        // Two answers cover a bar that still has buttons; for one without them the second is left
        // unused. The assignment replaces whatever remained from the previous round.
        dialogos->respuestas = {Respuesta::Aceptar, Respuesta::Aceptar};
        f.Eliminar();
    }
    ASSERT_TRUE(f.Editor().BarrasInicio().empty());
    // The bar that was selected no longer exists, so an option is selected again before asking for
    // the menu.
    Selecciona(f, 5);
    menu.reset(f.CreaMenuEmergente());
    lista = menu->findChild<QMenu*>(QStringLiteral("AgregarBarraInicio"));
    EXPECT_FALSE(lista->isEnabled());
    ASSERT_EQ(lista->actions().size(), 1);
    EXPECT_EQ(lista->actions()[0]->text(), QStringLiteral("(Vacio)"));
    EXPECT_FALSE(lista->actions()[0]->isEnabled());
}

TEST_P(VentanaEditorMenu, DeslizadorDeNiveles)
{
    FrmCatMenu f;
    f.show();
    auto* nivel = Control<QLabel>(&f, "lblNivel");
    EXPECT_EQ(nivel->text(), QStringLiteral("Todos los niveles"));
    const struct {
        const char* boton;
        const char* leyenda;
        bool barraAbierta, catalogosAbierto;
    } pasos[] = {
        {"btnNivelAnterior", "Nivel 1", true, false},
        {"btnNivelAnterior", "Solo las barras", false, false},
        {"btnNivelAnterior", "Solo las barras", false, false},
        {"btnNivelSiguiente", "Nivel 1", true, false},
        {"btnNivelSiguiente", "Todos los niveles", true, true},
        {"btnNivelSiguiente", "Todos los niveles", true, true},
    };
    for (const auto& p : pasos) {
        SCOPED_TRACE(std::string(p.boton) + " -> " + p.leyenda);
        Control(&f, p.boton)->click();
        EXPECT_EQ(nivel->text(), QString::fromUtf8(p.leyenda));
        EXPECT_EQ(f.NodoDeOpcion(1)->isExpanded(), p.barraAbierta);
        EXPECT_EQ(f.NodoDeOpcion(2)->isExpanded(), p.catalogosAbierto);
    }
    // A menu of bars only leaves the slider disabled and its legend hidden.
    Selecciona(f, 2);
    // Catálogos has sub-options and asks twice. Compras and button -2 have none, so one answer
    // each is enough further down.
    dialogos->respuestas = {Respuesta::Aceptar, Respuesta::Aceptar};
    f.Eliminar();
    Selecciona(f, 5);
    dialogos->respuestas = {Respuesta::Aceptar};
    f.Eliminar();
    Selecciona(f, -2);
    dialogos->respuestas = {Respuesta::Aceptar};
    f.Eliminar();
    // Bars 1 and -1 are what remains, with no level below them to open or close.
    EXPECT_FALSE(Control<QWidget>(&f, "slNivel")->isEnabled());
    EXPECT_TRUE(nivel->isHidden());
}

}  // namespace

// Parameterized cases do not run until their suite is instantiated; this supplies the database
// engines they run on.
PROVEXA_INSTANCIA_MOTORES(VentanaEditorMenu);
