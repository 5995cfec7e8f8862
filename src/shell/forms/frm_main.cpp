#include "shell/forms/frm_main.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTime>
#include <QTimer>

#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/datos/sado.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/forms/impresion_pantalla.h"
#include "platform/programa/carpeta.h"
#include "platform/sql/procedimientos.h"
#include "shell/despacho_menu.h"
#include "shell/forms/barras_menu.h"
#include "shell/forms/ejecuta_menu.h"
#include "shell/forms/frm_inicio_sesion.h"
#include "shell/inicio_sesion.h"
#include "shell/forms/teclas_acceso_forma.h"
#include "shell/preferencias.h"
#include "shell/sesiones.h"
#include "ui/forms/menus_iconos.h"

namespace provexa {

namespace {
// How long a done operation's notice stays in the status line.
constexpr int kDuracionAvisoMs = 15000;
}  // namespace

QString RutaConSeparador(const QString& carpeta)
{
    return carpeta.endsWith(QLatin1Char('/')) ? carpeta : carpeta + QLatin1Char('/');
}

const QStringList& DefinicionesCatalogos()
{
    static const QStringList definiciones = {
        QStringLiteral("GEN_Proveedor|PRO_CLAVE,5|PRO_Nombre,80"),
        QStringLiteral("GEN_Tipomoneda|TIM_Clave,2|TIM_Descripcion,30"),
        QStringLiteral("GEN_TipoImpuesto|TII_Clave,2|TII_Descripcion,30"),
        QStringLiteral("GEN_Unidad|UNI_Clave,2|UNI_Descripcion,20"),
        QStringLiteral("GEN_Producto|PRD_Codigo,30|PRD_Descripcion,100"),
        QStringLiteral("GEN_AgrupadorProducto|AGP_Clave,2|AGP_Descripcion,50"),
        QStringLiteral("GEN_TipoProducto|TIP_Clave,2|TIP_Descripcion,50"),
        QStringLiteral("GEN_Linea|LIN_Clave,4|LIN_Descripcion,50"),
        QStringLiteral("GEN_SubLinea|SLI_Clave,5|SLI_Descripcion,50"),
        QStringLiteral("GEN_SubSubLinea|SSL_Clave,4|SSL_Descripcion,50"),
        QStringLiteral("GEN_SubSubSubLinea|SSS_Clave,4|SSS_Descripcion,50"),
        QStringLiteral("GEN_SubDirecDepa|SDD_ClaveSubDire,4|SDD_NombreSD,40|SDD_TitularSD,60|SDD_ClaveDire,4"),
        QStringLiteral("GEN_DirecDepa|DYD_ClaveDire,4|DYD_NombreDD,40|DYD_TitularDD,60"),
        QStringLiteral("DEPARTAMENTO,GEN_DirecDepa|DYD_ClaveDepa,10|DYD_NombreDD,40|DYD_TitularDD,60"),
        QStringLiteral("COM_PersonalCOMPRAS|PCO_Clave,3|PCO_Nombre,40"),
        QStringLiteral("GEN_Area|CAT_Clave,4|CAT_Descripcion,50"),
        QStringLiteral("GEN_Personal|CAT_Clave,6|CAT_Nombre,50"),
        QStringLiteral("INV_Activo|ACT_Clave,6|ACT_Descripcion,100"),
        QStringLiteral("INVENTARIO,INV_Activo|ACT_Inventario,15|ACT_Descripcion,50"),
        QStringLiteral("INV_Bodega|ACT_Clave,4|ACT_Descripcion,50"),
        QStringLiteral("GEN_Grupo|LIN_Clave,4|LIN_Descripcion,50"),
        QStringLiteral("GEN_SubGrupo|SLI_Clave,4|SLI_Descripcion,50"),
        QStringLiteral("INV_Clasificacion|CLS_Clave,4|CLS_Descripcion,50"),
        QStringLiteral("INV_Almacen|ALM_CLAVE,4|ALM_NOMBRE,50"),
        QStringLiteral("INV_Ubicaciones|UBI_Clave,4|UBI_Descripcion,50"),
        QStringLiteral("INV_TipoOrigenDestino,INV_TipoOrigenDestino|TOD_CLave,4|TOD_Descripcion,50"),
        QStringLiteral("COM_FormaPago|PAG_FormaPago,4|PAG_Descripcion, 50"),
    };
    return definiciones;
}

QStringList TitulosCatalogos()
{
    const auto nivel = [](const QString& nombre, const char* otro) {
        return nombre.trimmed().isEmpty() ? QString::fromUtf8(otro) : nombre.trimmed();
    };
    return {
        QStringLiteral("PROVEEDORES"),
        QStringLiteral("Tipos de Moneda"),
        QStringLiteral("Tipos de Impuesto"),
        QStringLiteral("Unidades de Medida"),
        QStringLiteral("PRODUCTOS"),
        QStringLiteral("Agrupadores de Productos"),
        QStringLiteral("Géneros de Productos"),
        nivel(gNomLinea, "Líneas"),
        nivel(gNomSLinea, "Sublíneas"),
        nivel(gNomSSLinea, "Subsublíneas"),
        nivel(gNomSSSLinea, "Subsubsublíneas"),
        QStringLiteral("SubDirecciones"),
        QStringLiteral("Direcciones"),
        QStringLiteral("Departamentos"),
        QStringLiteral("Personal de Compras"),
        QStringLiteral("Áreas"),
        QStringLiteral("Personal"),
        QStringLiteral("Activos"),
        QStringLiteral("Números de Inventario"),
        QStringLiteral("Bodegas"),
        QStringLiteral("Grupos"),
        QStringLiteral("Subgrupos"),
        QStringLiteral("Clasificaciones"),
        QStringLiteral("Almacenes"),
        QStringLiteral("Ubicaciones"),
        QStringLiteral("Orígenes y Destinos"),
        QStringLiteral("Formas de Pago"),
    };
}

frmMAIN::frmMAIN(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMAIN"));
    setWindowTitle(QStringLiteral("Provexa 2018"));
    setAttribute(Qt::WA_DeleteOnClose);

    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("MDIArea"));
    setCentralWidget(area_);
    new TeclasAccesoForma(area_);

    auto* barra = new QStatusBar(this);
    barra->setObjectName(QStringLiteral("sbStatusBar"));
    for (int i = 0; i < 3; ++i) {
        paneles_[i] = new QLabel(barra);
        paneles_[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
    }
    barra->addWidget(paneles_[0], 1);
    barra->addPermanentWidget(paneles_[1]);
    barra->addPermanentWidget(paneles_[2]);
    setStatusBar(barra);
    paneles_[0]->setText(QStringLiteral("Provexa"));
    reloj_ = new QTimer(this);
    connect(reloj_, &QTimer::timeout, this, &frmMAIN::ActualizaHora);
    reloj_->start(1000);
    ActualizaHora();

    CreaMenuFijo();

    // The load.
    impresion::InstalaImpresionEnPantalla(this);
    gRutaSistema = RutaConSeparador(CarpetaPrograma());
    datos::sAdo& ado = datos::AdoPrincipal();
    ado.LimpiaCatalogos();
    const QStringList titulos = TitulosCatalogos();
    for (int i = 0; i < DefinicionesCatalogos().size(); ++i) ado.AgregaCatalogo(DefinicionesCatalogos()[i], titulos.value(i));
    GuardaGenerales(gRutaSistema);
    ui::ActivaMenusConIconos(this, nullptr);

    // From now on the working forms live here and write their help texts into panel 1.
    RegistraVentanaPrincipal(this);
    controles::InstalaLineaAyuda([p = QPointer<QLabel>(paneles_[0])](const QString& texto) {
        if (p) p->setText(texto);
    });
    // A done operation is told over the help line for a while: the help of the field that takes
    // the focus next does not hide it at once.
    InstalaAvisos([b = QPointer<QStatusBar>(barra)](const QString& texto) {
        if (b) b->showMessage(texto, kDuracionAvisoMs);
    });
    gDescargaVentanaPrincipal = [w = QPointer<frmMAIN>(this)] {
        if (w) w->close();
    };
    gDespachaMenu = [w = QPointer<frmMAIN>(this)](QAction* herramienta) {
        if (w) w->DespachaMenu(herramienta);
    };
    new LatidoSesion(this);
}

frmMAIN::~frmMAIN()
{
    // Freed without its close (the program ended): nothing may still point at it.
    DevuelveAlFondo();
}

QLabel* frmMAIN::Panel(int n) const { return n >= 1 && n <= 3 ? paneles_[n - 1] : nullptr; }

void frmMAIN::ActualizaHora()
{
    // Dates are read as DD/MM/YYYY everywhere in the program, whatever the workstation's
    // regional settings would write (a month name in English, the month first).
    paneles_[1]->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
    paneles_[2]->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

bool frmMAIN::MostrarMenuInicial(QProgressBar* progreso) { return CargaMenuPrincipal(this, gUsuarioID, progreso); }

void frmMAIN::CreaMenuFijo()
{
    // The window's own menu is kept as actions of the window, not shown beside the built menu
    // bar: that one holds the same forms under the user's rights.
    for (const EntradaMenuFijo& e : EntradasMenuFijo()) {
        auto* a = new QAction(e.titulo, this);
        a->setObjectName(e.nombre);
        connect(a, &QAction::triggered, this, [this, nombre = e.nombre] { MenuFijo(nombre); });
    }
}

namespace {

// A menu caption as the user reads it: without its picture and side-bar prefixes ("{IMG:9}")
// and its access-key marks.
QString TextoDeMenu(QString titulo)
{
    static const QRegularExpression prefijo(QStringLiteral("^\\{[^}]*\\}"));
    for (;;) {
        const QString antes = titulo;
        titulo.remove(prefijo);
        if (titulo == antes) break;
    }
    titulo.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    titulo.remove(QLatin1Char('&'));
    titulo.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return titulo.trimmed();
}

}  // namespace

void frmMAIN::DespachaMenu(QAction* herramienta)
{
    if (!herramienta) return;
    AccionMenu accion = ResuelveClaveMenu(herramienta->objectName(), SituacionActual());
    accion.contexto.titulo = TextoDeMenu(herramienta->text());
    Ejecuta(accion);
}

void frmMAIN::DespachaMenu(const QString& clave) { Ejecuta(ResuelveClaveMenu(clave, SituacionActual())); }

void frmMAIN::MenuFijo(const QString& entrada)
{
    AccionMenu accion = ResuelveMenuFijo(entrada, SituacionActual());
    for (const EntradaMenuFijo& e : EntradasMenuFijo())
        if (e.nombre == entrada) accion.contexto.titulo = TextoDeMenu(e.titulo);
    Ejecuta(accion);
}

void frmMAIN::Ejecuta(const AccionMenu& accion)
{
    switch (accion.tipo) {
    case AccionMenu::Tipo::Ninguna: return;
    case AccionMenu::Tipo::CierraVentanaPrincipal:
        // Leaving needs no right: the window's close box does the same.
        close();
        return;
    case AccionMenu::Tipo::Forma:
    case AccionMenu::Tipo::Mensaje: break;
    }
    EjecutaAccionMenu(accion);
}

bool frmMAIN::CierraFormasDeTrabajo()
{
    for (QMdiSubWindow* sub : area_->subWindowList())
        if (!sub->close()) return false;
    // Forms opened as windows of their own, owned by this one.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isWindow() && w->isVisible() && !w->close()) return false;
    return true;
}

void frmMAIN::closeEvent(QCloseEvent* e)
{
    if (cerrada_) {
        e->accept();
        return;
    }
    // A form that keeps unsaved work refuses: the session stays open with it.
    if (!CierraFormasDeTrabajo()) {
        e->ignore();
        return;
    }
    cerrada_ = true;
    // The end of the session in the database; a lost connection or any other error does not
    // stop the window from closing.
    if (gConexion && gConexion->EstaAbierta())
        sql::EjecutaProcedimiento(*gConexion, QStringLiteral("AU_CierraSesion"), {qlonglong(gUsuarioID)});
    DevuelveAlFondo();
    // Back at the login screen the workstation holds no connection to the company: an update
    // the administrator runs next is not kept waiting by it.
    CierraConexionesSesion();
    if (FrmInicioSesion* fondo = FrmInicioSesion::Actual()) {
        fondo->show();
        if (QWidget* selector = fondo->Selector()) {
            selector->show();
            selector->raise();
            selector->activateWindow();
        } else {
            fondo->MuestraSelector();
        }
    }
    QMainWindow::closeEvent(e);
}

void frmMAIN::DevuelveAlFondo()
{
    // Only while this window holds them: the window of a later session may have them already.
    if (VentanaPrincipal() != this) return;
    RegistraVentanaPrincipal(nullptr);
    gDescargaVentanaPrincipal = nullptr;
    gDespachaMenu = nullptr;
    controles::InstalaLineaAyuda([](const QString& texto) {
        if (FrmInicioSesion* fondo = FrmInicioSesion::Actual()) fondo->EstableceAyuda(texto);
    });
    InstalaAvisos({});
    impresion::InstalaImpresionEnPantalla(FrmInicioSesion::Actual());
}

}  // namespace provexa
