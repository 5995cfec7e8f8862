// The main window of a session: its load, the dispatch of menu keys with the user's rights, the
// values handed to the forms, and its close.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <optional>

#include "base_menus.h"
#include "catalogs/forms/formas_catalogos.h"
#include "catalogs/procedimientos_catalogos.h"
#include "core/cifrado.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/datos/sado.h"
#include "platform/programa/carpeta.h"
#include "platform/sql/guion.h"
#include "shell/derechos_menu.h"
#include "shell/despacho_menu.h"
#include "shell/forms/barras_menu.h"
#include "shell/forms/enlaces_empresas.h"
#include "shell/forms/frm_inicio_sesion.h"
#include "shell/forms/frm_main.h"
#include "shell/preferencias.h"
#include "shell/sesiones.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// A working form that writes down what its opener did to it and may refuse to close, as a form
// with unsaved changes whose user answers Cancel.
class FormaDePrueba : public QWidget, public FormaConContexto {
public:
    explicit FormaDePrueba(QStringList* diario) : diario_(diario) { resize(360, 220); }

    void AplicaAntesDeMostrar(const ContextoApertura& c) override
    {
        diario_->append(QStringLiteral("antes tipo=%1 compras=%2 visible=%3")
                            .arg(c.tipoReporte.value_or(-1))
                            .arg(c.desdeCompras)
                            .arg(isVisible()));
    }
    void AplicaDespuesDeMostrar(const ContextoApertura& c) override
    {
        diario_->append(QStringLiteral("despues comun=%1 visible=%2").arg(c.usuarioComun).arg(isVisible()));
    }

    bool conCambios = false;

protected:
    void showEvent(QShowEvent* e) override
    {
        QWidget::showEvent(e);
        diario_->append(QStringLiteral("mostrada"));
    }
    void closeEvent(QCloseEvent* e) override
    {
        if (conCambios) e->ignore();
        else e->accept();
    }

private:
    QStringList* diario_;
};

class VentanaPrincipalPrueba : public PruebaMenus {
protected:
    void SetUp() override
    {
        PruebaMenus::SetUp();
        if (IsSkipped()) return;
        const auto r = sql::EjecutaArchivoGuion(*con, QStringLiteral(":/db/instalacion/010-nucleo.sql"), true);
        ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString() << ": " << r.error.descripcion.toStdString();
        gEmpClave = 1;
        Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa (EMP_Clave, EMP_Nombre) VALUES (1, 'Municipio de Álamos')"));
        UsuariosYOpciones();
        gUsuarioID = 1;
        gEnlaceContableOK = true;
        Parametros().EMP_EnlaceContable = false;
        Parametros().EMP_Linea = true;
        anteriorNueva = gAbreNuevaEmpresa;
        gAbreNuevaEmpresa = [](QWidget*) {};
        // Which forms are "not yet available" is part of what these tests check: the registry
        // starts empty, whatever the tests before registered, and is put back afterwards.
        registroAnterior = CopiaRegistroFormas();
        RestableceRegistroFormas({});
        fondo = new FrmInicioSesion;
        fondo->show();
        QApplication::processEvents();
        // The login has hidden the chooser, started the session and shown the main window.
        fondo->Selector()->hide();
        sql::EjecutaProcedimiento(*con, QStringLiteral("AU_IniciaSesion"), {1});
        ASSERT_EQ(Sesiones(), 1);
        ventana = new frmMAIN;
        ventana->resize(1024, 700);
        ventana->show();
        for (const char* nombre : {"frmGenAutoSMS_Reporte", "frmREQUISICIONES", "Solmaterial", "frmTipoMoneda"})
            RegistraForma(QString::fromUtf8(nombre), [this](const QString& clave, const ContextoApertura&) {
                claves.append(clave);
                auto* f = new FormaDePrueba(&diario);
                formas.append(f);
                return f;
            });
    }
    void TearDown() override
    {
        if (!con) {
            PruebaMenus::TearDown();
            return;
        }
        for (FormaDePrueba* f : formas)
            if (f) f->conCambios = false;
        if (ventana) ventana->close();
        if (fondo) fondo->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (registroAnterior) RestableceRegistroFormas(*registroAnterior);
        gAbreNuevaEmpresa = anteriorNueva;
        gEnlaceContableOK = false;
        Parametros() = CParametros{};
        gEmpClave = 0;
        PruebaMenus::TearDown();
    }

    // User 1 in the administrators' group; user 2, restricted, in a group of its own, with the
    // right to "TipoMon1" and to a quick-start copy of "Compras1", and not to "TipoMon2".
    void UsuariosYOpciones()
    {
        Ejecuta(QStringLiteral("INSERT INTO AU_Usuario (Usuario_ID, Usuario_Nombre, Usuario_Password, Usuario_Vigente) "
                               "VALUES (1, 'Supervisor', '', 1);"
                               "INSERT INTO AU_Usuario (Usuario_ID, Usuario_Nombre, Usuario_Password, Usuario_Vigente) "
                               "VALUES (2, 'Capturista', '', 1)"));
        ASSERT_TRUE(AseguraGrupoSupervisores(*con));
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO AU_GrupoUsuarios (Grupo_ID, Grupo_Nombre, grupo_su) "
                                                    "VALUES (2, 'Captura', ?)"),
                                     {Cifra(kMarcaGrupoComun, QStringLiteral("2"))}),
                  1);
        Ejecuta(QStringLiteral("UPDATE AU_Usuario SET Grupo_ID = 2 WHERE Usuario_ID = 2"));
        struct Opcion {
            int id, padre, nivel;
            const char* clave;
            const char* acceso;
        };
        const Opcion opciones[] = {{1, 0, 0, "", "BARRAVISIBLE"},        {2, 1, 1, "TipoMon1", "PERMITIR"},
                                   {3, 1, 1, "TipoMon2", "NEGAR"},       {4, 1, 1, "Compras1", "NEGAR"},
                                   {-1, 0, 0, "", "BARRAVISIBLE"},       {-2, -1, 1, "COMPRAS1", "PERMITIR"},
                                   {5, 1, 1, "ReordenReporte1", "PERMITIR"}};
        int posicion = 0;
        for (const Opcion& o : opciones) {
            ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO AU_OpcionesMenu (Menu_ID, Menu_Posicion, Menu_Nombre, "
                                                        "Menu_Padre, Menu_Nivel, Menu_NombreInterno) VALUES (?, ?, ?, ?, ?, ?)"),
                                         {o.id, ++posicion, QStringLiteral("Opción %1").arg(o.id), o.padre, o.nivel,
                                          QString::fromUtf8(o.clave)}),
                      1);
            ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO AU_DerechosUsuario (Usuario_ID, Menu_ID, Usuario_Acceso) "
                                                        "VALUES (2, ?, ?)"),
                                         {o.id, AccesoCifrado(QString::fromUtf8(o.acceso), 2, o.id)}),
                      1);
        }
    }

    QMdiArea* Area() const { return ventana->Area(); }
    QWidget* Activa() const
    {
        QMdiSubWindow* sub = Area()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }
    int Sesiones()
    {
        // The session ran on the test's own connection, which its end closes.
        if (!con->EstaAbierta() && !con->Abre()) return -1;
        const auto rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM AU_Usuario_Hostname"));
        return rs && !rs->EOF_() ? rs->Campo(0).toInt() : -1;
    }

    FrmInicioSesion* fondo = nullptr;
    QPointer<frmMAIN> ventana;
    QStringList diario;
    QStringList claves;
    QList<QPointer<FormaDePrueba>> formas;
    std::function<void(QWidget*)> anteriorNueva;
    std::optional<QList<QPair<QString, FabricaForma>>> registroAnterior;
};

}  // namespace

TEST(RutaConSeparador, UnSoloSeparadorAlFinal)
{
    EXPECT_EQ(RutaConSeparador(QStringLiteral("/opt/provexa/")), QStringLiteral("/opt/provexa/"));
    EXPECT_EQ(RutaConSeparador(QStringLiteral("/opt/provexa")), QStringLiteral("/opt/provexa/"));
}

TEST_P(VentanaPrincipalPrueba, LaCargaPublicaLaVentanaYSusValores)
{
    EXPECT_EQ(VentanaPrincipal(), ventana.data());
    EXPECT_EQ(gRutaSistema, RutaConSeparador(CarpetaPrograma()));
    EXPECT_TRUE(gRutaSistema.endsWith(QLatin1Char('/')));
    EXPECT_FALSE(gRutaSistema.endsWith(QStringLiteral("//")));
    // The 27 look-ups, by their names.
    const datos::sAdo& ado = datos::AdoPrincipal();
    EXPECT_EQ(DefinicionesCatalogos().size(), 27);
    for (const char* nombre : {"GEN_Proveedor", "DEPARTAMENTO", "INVENTARIO", "INV_TipoOrigenDestino", "COM_FormaPago"})
        EXPECT_NE(ado.Catalogo(QString::fromUtf8(nombre)), nullptr) << nombre;
    EXPECT_EQ(LeeGenerales(QStringLiteral("Directorio")), gRutaSistema);
    EXPECT_EQ(LeeGenerales(QStringLiteral("Programa")), QStringLiteral("Provexa2018.EXE"));
    // The status line: the program's name until a field writes its help text.
    EXPECT_EQ(ventana->Panel(1)->text(), QStringLiteral("Provexa"));
    EXPECT_FALSE(ventana->Panel(2)->text().isEmpty());
    EXPECT_FALSE(ventana->Panel(3)->text().isEmpty());
    controles::MuestraAyuda(QStringLiteral("Clave del proveedor"));
    EXPECT_EQ(ventana->Panel(1)->text(), QStringLiteral("Clave del proveedor"));
    // The window's own menu, as actions named after its entries.
    EXPECT_NE(ventana->findChild<QAction*>(QStringLiteral("SUBDIRECCION(0)")), nullptr);
    EXPECT_NE(ventana->findChild<QAction*>(QStringLiteral("mnuareas")), nullptr);
}

TEST_P(VentanaPrincipalPrueba, UnaClaveAbreSuFormaDentroYUnaFormaAbiertaSeTraeAlFrente)
{
    ventana->DespachaMenu(QStringLiteral("TIPOMON1"));
    ASSERT_NE(Activa(), nullptr);
    EXPECT_EQ(Activa()->objectName(), QStringLiteral("frmTipoMoneda"));
    EXPECT_EQ(claves, QStringList{QStringLiteral("TipoMon1")});
    // A form not built yet: its plain window.
    ventana->DespachaMenu(QStringLiteral("Inventario1"));
    ASSERT_NE(Activa(), nullptr);
    EXPECT_EQ(Activa()->objectName(), QStringLiteral("frmALMACEN"));
    EXPECT_TRUE(EsFormaNoDisponible(Activa()));
    // Opened again (by another key of the same form as well): brought forward, not made again.
    ventana->DespachaMenu(QStringLiteral("tipomon1"));
    EXPECT_EQ(Activa()->objectName(), QStringLiteral("frmTipoMoneda"));
    ventana->DespachaMenu(QStringLiteral("Inventario8"));
    ventana->DespachaMenu(QStringLiteral("SolMat3"));
    EXPECT_EQ(Activa()->objectName(), QStringLiteral("ConsultaINV"));
    EXPECT_EQ(Area()->subWindowList().size(), 3);
    EXPECT_EQ(claves.size(), 1);
    // Unknown and empty keys do nothing.
    ventana->DespachaMenu(QString());
    ventana->DespachaMenu(QStringLiteral("NOEXISTE"));
    EXPECT_EQ(Area()->subWindowList().size(), 3);
    EXPECT_TRUE(dialogos->mostrados.empty());
    // A tool of the built menu: its object name is the key.
    QAction herramienta(QStringLiteral("Almacenes"));
    herramienta.setObjectName(QStringLiteral("Inventario2"));
    gDespachaMenu(&herramienta);
    EXPECT_EQ(Activa()->objectName(), QStringLiteral("frmTipoEntradaSalida"));
}

TEST_P(VentanaPrincipalPrueba, ValoresParaLaFormaAntesYDespuesDeMostrarla)
{
    ventana->DespachaMenu(QStringLiteral("ReordenReporte1"));
    EXPECT_EQ(diario, (QStringList{QStringLiteral("antes tipo=1 compras=0 visible=0"), QStringLiteral("mostrada"),
                                   QStringLiteral("despues comun=0 visible=1")}));
    diario.clear();
    ventana->DespachaMenu(QStringLiteral("SolMat4"));
    EXPECT_EQ(diario, (QStringList{QStringLiteral("antes tipo=-1 compras=0 visible=0"), QStringLiteral("mostrada"),
                                   QStringLiteral("despues comun=1 visible=1")}));
    EXPECT_EQ(Activa()->objectName(), QStringLiteral("frmREQUISICIONES"));
    diario.clear();
    ventana->DespachaMenu(QStringLiteral("COMPRASSOL"));
    EXPECT_EQ(diario.value(0), QStringLiteral("antes tipo=-1 compras=1 visible=0"));
    // The report already open takes the new kind before it comes forward.
    diario.clear();
    ventana->DespachaMenu(QStringLiteral("ReordenReporte2"));
    EXPECT_EQ(diario, (QStringList{QStringLiteral("antes tipo=2 compras=0 visible=1"),
                                   QStringLiteral("despues comun=0 visible=1")}));
}

TEST_P(VentanaPrincipalPrueba, ElNombreDeLaEmpresaSeLeeEnCadaClic)
{
    ventana->DespachaMenu(QStringLiteral("Inventario5"));
    EXPECT_EQ(Activa()->objectName(), QStringLiteral("frmREQUISICIONES"));
    Activa()->close();
    Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_Nombre = 'Municipio DE Quendara' WHERE EMP_Clave = 1"));
    ventana->DespachaMenu(QStringLiteral("Inventario5"));
    EXPECT_EQ(Activa()->objectName(), QStringLiteral("frmRequisicionesNueva"));
    ventana->DespachaMenu(QStringLiteral("mnuCapturaSolicPago"));
    EXPECT_EQ(Activa()->objectName(), QStringLiteral("VDfrmReciboSolPagoAlt"));
}

TEST_P(VentanaPrincipalPrueba, MensajesSinEnlaceContableYSinLineas)
{
    gEnlaceContableOK = false;
    Parametros().EMP_EnlaceContable = true;
    ventana->DespachaMenu(QStringLiteral("OrdenCOMPRA1"));
    ASSERT_EQ(dialogos->mostrados.size(), 1u);
    EXPECT_EQ(dialogos->mostrados[0].texto, textos::kSinContabilidad);
    EXPECT_EQ(dialogos->mostrados[0].titulo, QStringLiteral("Conexión con Vantrel"));
    EXPECT_TRUE(Area()->subWindowList().isEmpty());
    // The company without the link: the form.
    Parametros().EMP_EnlaceContable = false;
    ventana->DespachaMenu(QStringLiteral("OrdenCOMPRA1"));
    EXPECT_EQ(Activa()->objectName(), QStringLiteral("SOrdenCOMPRA"));
    Parametros().EMP_Linea = false;
    ventana->DespachaMenu(QStringLiteral("LINSUB2"));
    ASSERT_EQ(dialogos->mostrados.size(), 2u);
    EXPECT_EQ(dialogos->mostrados[1].texto, textos::kSinLineas);
    EXPECT_EQ(dialogos->mostrados[1].icono, Icono::Critico);
}

TEST_P(VentanaPrincipalPrueba, SinElDerechoDeLaClaveNoSeAbreNada)
{
    gUsuarioID = 2;
    ventana->DespachaMenu(QStringLiteral("TipoMon1"));
    EXPECT_EQ(Activa()->objectName(), QStringLiteral("frmTipoMoneda"));
    // A copy on a quick-start bar gives the right as well.
    ventana->DespachaMenu(QStringLiteral("Compras1"));
    EXPECT_EQ(Activa()->objectName(), QStringLiteral("SolicAutCOMPRASSub"));
    const int abiertas = Area()->subWindowList().size();
    // Denied, not in the menu at all, and a message the user may not see either.
    gEnlaceContableOK = false;
    for (const char* clave : {"TipoMon2", "TipoIMP1", "GENCHEQUES"}) ventana->DespachaMenu(QString::fromUtf8(clave));
    EXPECT_EQ(Area()->subWindowList().size(), abiertas);
    EXPECT_TRUE(dialogos->mostrados.empty());
    // The window's own menu asks the same rights.
    ventana->findChild<QAction*>(QStringLiteral("TipoMon(2)"))->trigger();
    ventana->findChild<QAction*>(QStringLiteral("TipoIMP(1)"))->trigger();
    EXPECT_EQ(Area()->subWindowList().size(), abiertas);
    // No user logged: nothing at all.
    gUsuarioID = kSinUsuario;
    EXPECT_FALSE(DerechoClaveMenu(QStringLiteral("TipoMon1")));
    // The administrators' group: every key, in the menu or not.
    gUsuarioID = 1;
    ventana->findChild<QAction*>(QStringLiteral("TipoIMP(1)"))->trigger();
    EXPECT_EQ(Activa()->objectName(), QStringLiteral("FrmTipoImpuesto"));
}

TEST_P(VentanaPrincipalPrueba, ElMenuPropioAbreLaFormaQueNombra)
{
    // Without the accounting link and for a company of the extended requisition form.
    gEnlaceContableOK = false;
    Parametros().EMP_EnlaceContable = true;
    Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_Nombre = 'Municipio DE Quendara' WHERE EMP_Clave = 1"));
    ventana->findChild<QAction*>(QStringLiteral("SOLMAT(4)"))->trigger();
    EXPECT_EQ(Activa()->objectName(), QStringLiteral("frmREQUISICIONES"));
    EXPECT_EQ(diario.value(2), QStringLiteral("despues comun=1 visible=1"));
    ventana->findChild<QAction*>(QStringLiteral("COMPRAS(1)"))->trigger();
    EXPECT_EQ(Activa()->objectName(), QStringLiteral("SolicAutCOMPRASSub"));
    ventana->findChild<QAction*>(QStringLiteral("SUBDIRECCION(1)"))->trigger();
    EXPECT_EQ(Activa()->objectName(), QStringLiteral("ConsultaINV"));
    // Shown modal, as a window of its own.
    ventana->findChild<QAction*>(QStringLiteral("mnumovimientos"))->trigger();
    QWidget* movimientos = FormaPorNombre(QStringLiteral("frmActivo_Movimientos"));
    ASSERT_NE(movimientos, nullptr);
    EXPECT_TRUE(movimientos->isWindow());
    EXPECT_EQ(movimientos->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(dialogos->mostrados.empty());
}

TEST_P(VentanaPrincipalPrueba, UnaVentanaAunNoDisponibleLlevaElTituloDelMenuNoSuNombreInterno)
{
    struct Caso {
        const char* herramienta;  // a tool of the built menu (its key) or an entry of the own menu
        const char* titulo;       // the tool's caption; empty: an entry of the own menu
        const char* forma;
        const char* visto;
    };
    const Caso casos[] = {
        {"Act1", "{IMG:9}Personal", "frmActivo_Personal", "Personal"},
        {"ID_RESPALDO", "Respaldo de la &Base de Datos", "SQLServer", "Respaldo de la Base de Datos"},
        {"mnuareas", "", "frmActivo_Personal", "Personal"},
        {"ReporteEtapasCheque", "", "SRepEstadChequeOC", "Estadísticas Estapa de Cheques por OC"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.herramienta);
        if (QString::fromUtf8(c.titulo).isEmpty()) {
            ventana->findChild<QAction*>(QString::fromUtf8(c.herramienta))->trigger();
        } else {
            QAction herramienta(QString::fromUtf8(c.titulo));
            herramienta.setObjectName(QString::fromUtf8(c.herramienta));
            gDespachaMenu(&herramienta);
        }
        QWidget* forma = FormaPorNombre(QString::fromUtf8(c.forma));
        ASSERT_NE(forma, nullptr);
        ASSERT_TRUE(EsFormaNoDisponible(forma));
        EXPECT_EQ(forma->windowTitle(), QString::fromUtf8(c.visto));
        const QString carpeta = qEnvironmentVariable("PROVEXA_CAPTURAS");
        if (!carpeta.isEmpty() && !EsPostgres() && forma->parentWidget())
            ventana->grab().save(carpeta + QStringLiteral("/frmMAIN_%1.png").arg(QString::fromUtf8(c.forma)));
        forma->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_P(VentanaPrincipalPrueba, LaFechaDeLaLineaDeEstadoEsDiaMesAnioSinNombresDeMesEnIngles)
{
    // A workstation without regional settings: its own format would read "14 Dec 2026".
    const QLocale antes;
    QLocale::setDefault(QLocale::c());
    QTest::qWait(1100);  // the clock writes the panels every second
    QLocale::setDefault(antes);
    EXPECT_EQ(ventana->Panel(3)->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_TRUE(QTime::fromString(ventana->Panel(2)->text(), QStringLiteral("HH:mm")).isValid());
}

TEST_P(VentanaPrincipalPrueba, LasBusquedasDeCatalogoSeTitulanEnEspanol)
{
    const datos::sAdo& ado = datos::AdoPrincipal();
    ASSERT_EQ(TitulosCatalogos().size(), DefinicionesCatalogos().size());
    for (const datos::DefinicionCatalogo& cat : ado.Catalogos().Catalogos()) {
        const QString encabezado = datos::EncabezadoBusqueda(cat);
        EXPECT_TRUE(encabezado.startsWith(QStringLiteral("Catálogo de "))) << encabezado.toStdString();
        EXPECT_FALSE(encabezado.contains(QLatin1Char('_'))) << encabezado.toStdString();
    }
    EXPECT_EQ(datos::EncabezadoBusqueda(*ado.Catalogo(QStringLiteral("INV_TipoOrigenDestino"))),
              QStringLiteral("Catálogo de Orígenes y Destinos"));
}

TEST_P(VentanaPrincipalPrueba, UnaFormaQueNoCierraConservaLaSesion)
{
    ventana->DespachaMenu(QStringLiteral("TipoMon1"));
    ventana->DespachaMenu(QStringLiteral("Inventario1"));
    ventana->DespachaMenu(QStringLiteral("ID_RESPALDO"));  // a window of its own
    ASSERT_EQ(formas.size(), 1);
    formas[0]->conCambios = true;
    EXPECT_FALSE(ventana->close());
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_TRUE(formas[0]->isVisible());
    EXPECT_EQ(Sesiones(), 1);
    EXPECT_EQ(VentanaPrincipal(), ventana.data());
    EXPECT_FALSE(fondo->Selector()->isVisible());

    // Once it lets go, the session ends and the chooser comes back.
    formas[0]->conCambios = false;
    EXPECT_TRUE(ventana->close());
    EXPECT_EQ(Sesiones(), 0);
    EXPECT_FALSE(FormaCargada(QStringLiteral("frmTipoMoneda")));
    EXPECT_FALSE(FormaCargada(QStringLiteral("SQLServer")));
    EXPECT_EQ(VentanaPrincipal(), fondo);
    EXPECT_TRUE(fondo->isVisible());
    EXPECT_TRUE(fondo->Selector()->isVisible());
    EXPECT_FALSE(gDespachaMenu);
    EXPECT_FALSE(gDescargaVentanaPrincipal);
    controles::MuestraAyuda(QStringLiteral("ayuda"));
    EXPECT_EQ(fondo->findChild<QLabel*>(QStringLiteral("Panel1"))->text(), QStringLiteral("ayuda"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ventana);
}

// An administrator asked this workstation to leave. At the next beat a form with unsaved work
// keeps the session and its user is told to save and close; at the beat after it has let go,
// the window closes, the session ends, the chooser comes back and the user is told why.
TEST_P(VentanaPrincipalPrueba, UnaSalidaPedidaPorElAdministradorCierraLaSesionConAviso)
{
    ventana->DespachaMenu(QStringLiteral("TipoMon1"));
    ASSERT_EQ(formas.size(), 1);
    formas[0]->conCambios = true;
    ASSERT_TRUE(PideSalidaEstacion(*con, EstacionActual()));
    QTimer* latido = nullptr;
    for (QTimer* t : ventana->findChildren<QTimer*>())
        if (t->interval() == kSegundosLatidoSesion * 1000) latido = t;
    ASSERT_TRUE(latido);
    const auto late = [&] { ASSERT_TRUE(QMetaObject::invokeMethod(latido, "timeout", Qt::DirectConnection)); };

    late();
    EXPECT_EQ(dialogos->Textos(), QStringList{textos::kSalidaPedidaPendiente});
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_EQ(Sesiones(), 1);

    formas[0]->conCambios = false;
    dialogos->Limpia();
    const sql::ConexionRef sesion = gConexion;
    ASSERT_TRUE(sesion && sesion->EstaAbierta());
    late();
    EXPECT_EQ(dialogos->Textos(), QStringList{textos::kSalidaPedida});
    // Back at the login screen the workstation holds nothing open on the company.
    EXPECT_FALSE(sesion->EstaAbierta());
    EXPECT_FALSE(gConexion);
    EXPECT_EQ(Sesiones(), 0);
    EXPECT_TRUE(fondo->Selector()->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ventana);
}

TEST_P(VentanaPrincipalPrueba, SinConexionLaVentanaCierraIgualYVuelveElSelector)
{
    con->Cierra();
    EXPECT_TRUE(ventana->close());
    EXPECT_TRUE(fondo->Selector()->isVisible());
    EXPECT_TRUE(dialogos->mostrados.empty());
}

TEST_P(VentanaPrincipalPrueba, SalirYElErrorQueTerminaLaSesionDescarganLaVentana)
{
    ventana->DespachaMenu(QStringLiteral("salir"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ventana);
    EXPECT_EQ(Sesiones(), 0);

    auto* otra = new frmMAIN;
    QPointer<frmMAIN> viva = otra;
    otra->show();
    ASSERT_TRUE(gDescargaVentanaPrincipal);
    gDescargaVentanaPrincipal();
    // The next session's window opens before the closed one is freed: freeing it leaves the
    // new one in place.
    auto* siguiente = new frmMAIN;
    ASSERT_TRUE(viva);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(viva);
    EXPECT_EQ(VentanaPrincipal(), siguiente);
    EXPECT_TRUE(gDespachaMenu);
    controles::MuestraAyuda(QStringLiteral("ayuda"));
    EXPECT_EQ(siguiente->Panel(1)->text(), QStringLiteral("ayuda"));
    delete siguiente;
    EXPECT_EQ(VentanaPrincipal(), fondo);
}

// A session with two catalogue windows open; run under Xvfb with PROVEXA_CAPTURA naming a PNG
// file, it leaves the picture of the screen there.
TEST_P(VentanaPrincipalPrueba, SesionConDosFormasAbiertas)
{
    const auto r = sql::EjecutaArchivoGuion(*con, QStringLiteral(":/db/instalacion/050-catalogs.sql"), true);
    ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString() << ": " << r.error.descripcion.toStdString();
    Ejecuta(QStringLiteral("INSERT INTO GEN_TipoImpuesto (TII_Clave, TII_Descripcion, TII_Porcentaje) VALUES "
                           "(1, 'IVA GENERAL', 16), (2, 'IVA FRONTERA', 8), (3, 'EXENTO', 0);"
                           "INSERT INTO GEN_TipoProducto (TIP_Clave, TIP_Descripcion) VALUES "
                           "(1, 'PAPELERIA'), (2, 'LIMPIEZA'), (3, 'REFACCIONES'), (4, 'COMBUSTIBLES')"));
    RegistraProcedimientosCatalogos();
    RegistraFormasCatalogos();
    // The shipped menu, built for the administrator; its tools reach the dispatcher.
    Ejecuta(QStringLiteral("DELETE FROM AU_DerechosUsuario; DELETE FROM AU_OpcionesMenu"));
    ASSERT_TRUE(ventana->MostrarMenuInicial());
    ventana->setWindowTitle(QStringLiteral("Provexa 2018 - Municipio de Álamos"));
    ventana->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    for (const char* clave : {"TipoIMP1", "GENEROS1"}) {
        QAction* herramienta = ventana->findChild<QAction*>(QString::fromUtf8(clave));
        ASSERT_NE(herramienta, nullptr) << clave;
        EXPECT_TRUE(herramienta->isEnabled()) << clave;
        herramienta->trigger();
    }
    ASSERT_EQ(Area()->subWindowList().size(), 2);
    EXPECT_EQ(Activa()->objectName(), QStringLiteral("frmTipoProducto"));
    EXPECT_FALSE(EsFormaNoDisponible(Activa()));
    Area()->subWindowList().at(0)->move(20, 20);
    EXPECT_TRUE(dialogos->mostrados.empty()) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    const QString archivo = qEnvironmentVariable("PROVEXA_CAPTURA");
    if (!archivo.isEmpty() && !EsPostgres()) {
        QTest::qWait(800);
        QScreen* pantalla = QGuiApplication::primaryScreen();
        ASSERT_NE(pantalla, nullptr);
        EXPECT_TRUE(pantalla->grabWindow(0).save(archivo));
    }
    for (QMdiSubWindow* sub : Area()->subWindowList()) sub->close();
}

PROVEXA_INSTANCIA_MOTORES(VentanaPrincipalPrueba);
