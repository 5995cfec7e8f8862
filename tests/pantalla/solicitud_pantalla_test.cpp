// A new material and service request typed by a clerk on a real display: a product code that
// does not exist is told and the cursor comes back to its cell, and a changed request is never
// left through the folio field without the question.
#include <QAbstractItemModel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

#include "core/codigo_segmentado.h"
#include "core/forms/teclas_ventana.h"
#include "core/parametros.h"
#include "pantalla/soporte_pantalla.h"
#include "pantalla/teclado_x.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "requests/base_solicitudes.h"
#include "requests/forms/solmaterial.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::pruebas::pantalla;
using namespace provexa::solicitudes;

namespace {

// Product "PAP 016" (codes of three letters and three digits) and warehouse 1 to deliver to.
class SolicitudEnPantalla : public PruebaSolicitudes {
protected:
    void SetUp() override
    {
        PruebaSolicitudes::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RequierePantalla();
        Parametros() = CParametros{};
        Parametros().EMP_SegmentoProducto = QStringLiteral("XXX 999");
        int n = 0;
        DivideSegmentos(Parametros().EMP_SegmentoProducto, gSegmentosProducto, n);
        Inserta(QStringLiteral("GEN_Producto"),
                {{QStringLiteral("PRD_Codigo"), QStringLiteral("PAP 016")},
                 {QStringLiteral("PRD_Descripcion"), QStringLiteral("Engrapadora de escritorio")},
                 {QStringLiteral("LIN_Clave"), 1}, {QStringLiteral("SLI_Clave"), 1},
                 {QStringLiteral("PRD_UnidadCompra"), 1}, {QStringLiteral("PRD_UnidadVenta"), 1},
                 {QStringLiteral("TII_Clave"), 1}, {QStringLiteral("TIM_Clave"), 1},
                 {QStringLiteral("PRD_EsProducto"), 1}});
        Inserta(QStringLiteral("INV_Almacen"),
                {{QStringLiteral("ALM_Clave"), 1}, {QStringLiteral("ALM_Nombre"), QStringLiteral("General")}});
    }
    void TearDown() override
    {
        gSegmentosProducto = {};
        PruebaSolicitudes::TearDown();
    }

    // The form shown, "Alta" clicked and the header typed as the clerk types it: direction 3,
    // department 1, delivered to warehouse 1; the focus ends on the lines grid.
    QPointer<Solmaterial> NuevaSolicitud()
    {
        QPointer<Solmaterial> f = new Solmaterial(AperturaSolicitud::Captura());
        EXPECT_TRUE(f->Preparada());
        f->resize(1100, 760);
        pantalla::Abre(f);
        Clic(f->BtnBarra1->Boton(ui::BotonBarra::Alta));
        Tab();  // the type, then the purpose
        Tab();
        Escribe(QStringLiteral("3"));
        Tab();
        Escribe(QStringLiteral("1"));
        Tab();
        Escribe(QStringLiteral("1"));
        Tab();  // the destination, then the observations
        Tab();
        Tab();
        EXPECT_EQ(Foco(), f->FG) << "el encabezado no quedó capturado";
        return f;
    }
    // A line typed with Enter: its code, then its quantity.
    static void Linea(const QString& codigo, const QString& cantidad)
    {
        Escribe(codigo);
        Enter();
        Escribe(cantidad);
        Enter();
    }
    static void Cierra(QPointer<Solmaterial>& f)
    {
        if (!f) return;
        // Leaving without saving: the question is answered Yes.
        Cajas salir({Qt::ALT | Qt::Key_S});
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

}  // namespace

// The code of line 1 or 2 that no product has, left with Tab or Enter: the message, then the
// cursor back on that cell with the code typed selected, so what is typed next replaces it;
// the header and the lines before stay as they were.
TEST_P(SolicitudEnPantalla, UnCodigoQueNoExisteDevuelveElCursorASuCelda)
{
    const DialogosReales dialogos;
    struct Caso {
        int renglon;
        Qt::Key tecla;
    };
    for (const Caso caso : {Caso{1, Qt::Key_Tab}, Caso{1, Qt::Key_Return}, Caso{2, Qt::Key_Tab}, Caso{2, Qt::Key_Return}}) {
        SCOPED_TRACE(testing::Message() << "renglón " << caso.renglon << (caso.tecla == Qt::Key_Tab ? ", Tab" : ", Enter"));
        QPointer<Solmaterial> f = NuevaSolicitud();
        ASSERT_TRUE(f && !HasFatalFailure());
        const QString folio = f->txtConsecutivo->text();
        if (caso.renglon == 2) Linea(QStringLiteral("PAP 016"), QStringLiteral("2"));
        ASSERT_EQ(f->FG->Cursor(), (CeldaRejilla{caso.renglon, 0}));

        Cajas cajas({Qt::Key_Return});
        Escribe(QStringLiteral("999999"));
        Pulsa(caso.tecla);
        ASSERT_TRUE(cajas.EsperaTodas());
        EXPECT_EQ(cajas.Texto(), QStringLiteral("No existe el producto con el código 999999..."));
        ASSERT_TRUE(EsperaActiva(f));
        Asienta(200);
        Captura(f, QStringLiteral("solicitud_codigo_renglon%1_%2")
                       .arg(caso.renglon)
                       .arg(caso.tecla == Qt::Key_Tab ? QStringLiteral("tab") : QStringLiteral("enter")));
        auto* editor = qobject_cast<QLineEdit*>(Foco());
        ASSERT_TRUE(editor && f->FG->isAncestorOf(editor))
            << "el foco quedó en " << (Foco() ? Foco()->objectName().toStdString() : std::string("nadie"));
        EXPECT_EQ(f->FG->Cursor(), (CeldaRejilla{caso.renglon, 0}));
        EXPECT_EQ(editor->text(), QStringLiteral("999999"));
        EXPECT_EQ(editor->selectedText(), QStringLiteral("999999"));

        // What is typed next is the code again.
        Linea(QStringLiteral("PAP 016"), QStringLiteral("3"));
        ModeloLineasSMS& l = f->Controlador().lineas;
        EXPECT_EQ(l.RenglonesSMS, caso.renglon);
        EXPECT_EQ(l.Fila(caso.renglon).codigo, QStringLiteral("PAP 016"));
        EXPECT_EQ(l.Fila(caso.renglon).cantidad, Moneda::DeDoble(3));
        EXPECT_EQ(f->txtConsecutivo->text(), folio);
        EXPECT_TRUE(f->MensajeALTA->isVisible());
        EXPECT_EQ(f->Controlador().encabezado.direccion, 3);
        EXPECT_EQ(f->Controlador().encabezado.departamento, 1);
        Cierra(f);
    }
}

// A request with a line, and the clerk goes to the folio field and types another folio: leaving
// the field asks as "SaLir" does; No keeps the request and its folio, Yes leaves it.
TEST_P(SolicitudEnPantalla, DejarUnaSolicitudCambiadaPorElFolioPregunta)
{
    const DialogosReales dialogos;
    QPointer<Solmaterial> f = NuevaSolicitud();
    ASSERT_TRUE(f && !HasFatalFailure());
    const QString folio = f->txtConsecutivo->text();
    Linea(QStringLiteral("PAP 016"), QStringLiteral("2"));
    ASSERT_EQ(f->Controlador().lineas.RenglonesSMS, 1);

    {
        Clic(f->txtConsecutivo);
        ASSERT_EQ(Foco(), f->txtConsecutivo);
        Escribe(QStringLiteral("2"));
        Cajas cajas({Qt::Key_Return});  // No, the default
        Tab();
        ASSERT_TRUE(cajas.EsperaTodas());
        EXPECT_EQ(cajas.Texto(), QStringLiteral("Si se sale PERDERA los CAMBIOS realizados, aún así DESEA SALIR ?"));
        ASSERT_TRUE(EsperaActiva(f));
        Asienta(200);
        Captura(f, QStringLiteral("solicitud_folio_no"));
        EXPECT_EQ(f->txtConsecutivo->text(), folio);
        EXPECT_TRUE(f->MensajeALTA->isVisible());
        EXPECT_EQ(f->Controlador().lineas.RenglonesSMS, 1);
        EXPECT_EQ(f->Controlador().lineas.Fila(1).codigo, QStringLiteral("PAP 016"));
        EXPECT_EQ(f->Controlador().encabezado.direccion, 3);
    }
    {
        Clic(f->txtConsecutivo);
        ASSERT_EQ(Foco(), f->txtConsecutivo);
        Escribe(QStringLiteral("2"));
        Cajas cajas({Qt::ALT | Qt::Key_S});  // Sí
        Tab();
        ASSERT_TRUE(cajas.EsperaTodas());
        EXPECT_EQ(cajas.Texto(), QStringLiteral("Si se sale PERDERA los CAMBIOS realizados, aún así DESEA SALIR ?"));
        Asienta(200);
        EXPECT_EQ(f->Controlador().lineas.RenglonesSMS, 0);
        EXPECT_EQ(f->Controlador().encabezado.direccion, 0);
    }
    Cierra(f);
}

// The header and a line typed ahead without waiting for the screen, with Tab and with Enter:
// each value lands in its field while the one before it is still being taken (the direction
// loads its department), and in the grid Tab goes on as Enter does, past the description and
// the price an ordinary request does not take, to the next line's code.
TEST_P(SolicitudEnPantalla, LoTecleadoDeCorridoLlegaASusCampos)
{
    const DialogosReales dialogos;
    for (const char* tecla : {"\t", "\r"}) {
        SCOPED_TRACE(tecla[0] == '\t' ? "Tab" : "Enter");
        // Inside a main window, as the menu opens it.
        QMainWindow principal;
        auto* area = new QMdiArea(&principal);
        principal.setCentralWidget(area);
        QPointer<Solmaterial> f = new Solmaterial(AperturaSolicitud::Captura());
        ASSERT_TRUE(f->Preparada());
        QMdiSubWindow* marco = area->addSubWindow(f);
        InstalaTeclasVentana(f, marco);
        principal.resize(1366, 740);
        marco->resize(1100, 700);
        pantalla::Abre(&principal);
        marco->show();
        area->setActiveSubWindow(marco);
        Asienta();
        Clic(f->BtnBarra1->Boton(ui::BotonBarra::Alta));
        const QString t = QString::fromLatin1(tecla);
        // The type and the purpose, then direction 3, department 1, delivered to warehouse 1,
        // the destination and the observations; a line of 5 staplers.
        TecleaAdelantado(QStringLiteral("\t\t3") + t + QStringLiteral("1") + t + QStringLiteral("1") + t + t + t +
                         QStringLiteral("PAP 016") + t + QStringLiteral("5") + t);
        const EncabezadoSolicitud& e = f->Controlador().encabezado;
        EXPECT_EQ(e.direccion, 3);
        EXPECT_EQ(e.departamento, 1);
        EXPECT_EQ(e.entregarEn, 1);
        ModeloLineasSMS& l = f->Controlador().lineas;
        ASSERT_EQ(l.RenglonesSMS, 1);
        EXPECT_EQ(l.Fila(1).codigo, QStringLiteral("PAP 016"));
        EXPECT_EQ(l.Fila(1).cantidad, Moneda::DeDoble(5));
        EXPECT_TRUE(Foco() == f->FG || f->FG->isAncestorOf(Foco()));
        EXPECT_EQ(f->FG->Cursor(), (CeldaRejilla{2, 0}));
        Captura(&principal, QStringLiteral("solicitud_tecleada_de_corrido"));
        Cierra(f);
    }
}

// Enter and Esc on the options of a new request go where Tab and Shift+Tab go: from the class
// "Comprar" back to the type, past the disabled assigned types, and on to the direction.
TEST_P(SolicitudEnPantalla, EnterYEscEnLasOpcionesVanComoTab)
{
    const DialogosReales dialogos;
    QPointer<Solmaterial> f = new Solmaterial(AperturaSolicitud::Captura());
    ASSERT_TRUE(f->Preparada());
    f->resize(1100, 760);
    pantalla::Abre(f);
    Clic(f->BtnBarra1->Boton(ui::BotonBarra::Alta));
    ASSERT_EQ(Foco(), f->Option1[1]);
    ASSERT_FALSE(f->Option1[5]->isEnabled());
    QWidget* clase = nullptr;  // the class chosen: "Comprar"
    for (QRadioButton* o : f->Option2)
        if (o && o->isChecked()) clase = o;
    ASSERT_TRUE(clase);
    struct Paso {
        Qt::Key tecla;
        QWidget* destino;
    };
    for (const Paso& p : {Paso{Qt::Key_Return, clase}, Paso{Qt::Key_Escape, f->Option1[1]},
                          Paso{Qt::Key_Return, clase}, Paso{Qt::Key_Return, f->txtClaveDire}}) {
        Pulsa(p.tecla);
        EXPECT_EQ(Foco(), p.destino) << (p.tecla == Qt::Key_Return ? "Enter" : "Esc") << " fue a "
                                     << (Foco() ? Foco()->objectName().toStdString() : "ninguno");
    }
    Cierra(f);
}

PROVEXA_INSTANCIA_MOTORES(SolicitudEnPantalla);
