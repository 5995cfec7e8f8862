// The lines grid on screen: a contract request typed from the keyboard (F3 chooses the product,
// then quantity, price and Enter) shows its amount and the totals.

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "core/codigo_segmentado.h"
#include "core/parametros.h"
#include "requests/base_solicitudes.h"
#include "requests/forms/solmaterial.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/localizar.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::solicitudes;

namespace {

// Fixture shared by the three tests below. SetUp adds one product with a known code,
// NuevaEnPantalla opens an active form on a new request, and the typing helpers send real key
// events, so the grid, its cell editors and the request's rules run together.
class RejillaEnPantalla : public PruebaSolicitudes {
protected:
    void SetUp() override
    {
        PruebaSolicitudes::SetUp();
        // A skip or a fatal failure inside the base SetUp only returns from that function, so it
        // has to be checked here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // The parameters are global: resetting them keeps values set by an earlier test from
        // reaching this one.
        Parametros() = CParametros{};
        Parametros().EMP_SegmentoProducto = QStringLiteral("XXX 999");
        int n = 0;
        // The mask is kept in two places, the parameter and its split form in the global
        // gSegmentosProducto. Whoever changes the first must split it again.
        DivideSegmentos(Parametros().EMP_SegmentoProducto, gSegmentosProducto, n);
        Inserta(QStringLiteral("GEN_Producto"),
                {{QStringLiteral("PRD_Codigo"), QStringLiteral("PAP 016")},
                 {QStringLiteral("PRD_Descripcion"), QStringLiteral("Engrapadora de escritorio")},
                 {QStringLiteral("LIN_Clave"), 1}, {QStringLiteral("SLI_Clave"), 1},
                 {QStringLiteral("PRD_UnidadCompra"), 1}, {QStringLiteral("PRD_UnidadVenta"), 1},
                 {QStringLiteral("TII_Clave"), 1}, {QStringLiteral("TIM_Clave"), 1},
                 {QStringLiteral("PRD_EsProducto"), 1}});
        // Both units of the product above point to unit 1, so this is the text expected in the
        // unit column.
        con->EjecutaCambio(QStringLiteral("UPDATE GEN_Unidad SET UNI_Descripcion = 'PIEZA' WHERE UNI_Clave = 1"));
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp returned early, so this must not depend on the
        // product having been inserted.
        gSegmentosProducto = {};
        PruebaSolicitudes::TearDown();
    }
    // Keys typed where the focus is (the grid, then the cell's editor).
    static void Teclea(QWidget* rejilla, const QString& texto)
    {
        for (const QChar c : texto) {
            // Looked up again for each character: the first key can open the cell's editor, and
            // the rest must then go to that editor instead of the grid.
            QWidget* w = QApplication::focusWidget() ? QApplication::focusWidget() : rejilla;
            QTest::keyClick(w, c.toLatin1());
        }
    }
    static void Tecla(QWidget* rejilla, Qt::Key k)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : rejilla, k);
    }
    // The request form shown and active, with a new request of direction 3, department 1,
    // delivered to warehouse 1.
    QPointer<Solmaterial> NuevaEnPantalla()
    {
        // The QPointer turns null when the form is destroyed, which lets the tests tell a closed
        // form from a living one.
        QPointer<Solmaterial> f = new Solmaterial(AperturaSolicitud::Captura());
        EXPECT_TRUE(f->Preparada());
        f->resize(1100, 760);
        f->show();
        f->activateWindow();
        // Qt reports a focus widget only for the active window; without this the typing helpers
        // would fall back to the grid even with an editor open.
        QApplication::setActiveWindow(f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        emit f->BtnBarra1->btnALTAClick();
        // A reference into the controller: the header is written directly, without going through
        // the form's fields.
        EncabezadoSolicitud& e = f->Controlador().encabezado;
        e.direccion = 3;
        e.departamento = 1;
        e.entregarEn = 1;
        return f;
    }
};

}  // namespace

TEST_P(RejillaEnPantalla, UnContratoTecleadoMuestraSuImporteYTotales)
{
    QPointer<Solmaterial> f = NuevaEnPantalla();
    ASSERT_TRUE(f && !HasFatalFailure());
    ControladorSolicitud& c = f->Controlador();
    QTest::mouseClick(f->Option1[tipo::kContrato], Qt::LeftButton);
    ASSERT_EQ(c.encabezado.tipo, tipo::kContrato);
    // Enabled by hand because the header was not typed. It has to come before setFocus, since a
    // disabled widget does not take the focus.
    f->FG->setEnabled(true);
    f->FG->setFocus();
    ASSERT_EQ(f->FG->Cursor(), (CeldaRejilla{1, 0}));

    // F3 on the code: the product catalogue; the choice is typed into the cell with Enter.
    QString encabezado;
    // Scheduled before F3 is pressed: the catalogue is modal and holds keyClick until it closes,
    // so only a timer firing inside its event loop can answer it.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<ui::Localizar*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        encabezado = d->FldEnca;
        d->CodigoSalida = QStringLiteral("PAP 016");
        d->accept();
    });
    QTest::keyClick(f->FG, Qt::Key_F3);
    EXPECT_EQ(encabezado, QStringLiteral("Catálogo de PRODUCTOS"));
    // Columns are asked for by role, so the checks hold if the layout moves them.
    const DisposicionRejilla& r = f->Rejilla();
    const QAbstractItemModel* m = f->FG->model();
    EXPECT_EQ(m->index(0, r.Columna(RolColumna::Descripcion)).data().toString(), QStringLiteral("Engrapadora de escritorio"));
    EXPECT_EQ(m->index(0, r.Columna(RolColumna::Unidad)).data().toString(), QStringLiteral("PIEZA"));
    // A catalogue product's description is not typed: the cursor waits on the quantity.
    EXPECT_EQ(f->FG->Cursor(), (CeldaRejilla{1, r.Columna(RolColumna::Cantidad)}));

    // The dialog took the activation with it.
    f->activateWindow();
    QApplication::setActiveWindow(f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->FG->setFocus();
    Teclea(f->FG, QStringLiteral("2"));
    Tecla(f->FG, Qt::Key_Return);
    EXPECT_EQ(f->FG->Cursor(), (CeldaRejilla{1, r.Columna(RolColumna::Precio)}));
    Teclea(f->FG, QStringLiteral("1250"));
    Tecla(f->FG, Qt::Key_Return);

    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(m->index(0, r.Columna(RolColumna::Cantidad)).data().toString(), QStringLiteral("2.00"));
    EXPECT_EQ(m->index(0, r.Columna(RolColumna::Precio)).data().toString(), QStringLiteral("1,250.0000"));
    // 2 × 1,250 = 2,500.00. The tax expected below is 16 % of that, 400.00, which gives a total of
    // 2,900.00.
    EXPECT_EQ(m->index(0, r.Columna(RolColumna::Importe)).data().toString(), QStringLiteral("2,500.00"));
    EXPECT_EQ(f->lblSUBTOTAL->text(), QStringLiteral("2,500.00"));
    EXPECT_EQ(f->lblIMPUESTO->text(), QStringLiteral("400.00"));
    EXPECT_EQ(f->lblTOTAL->text(), QStringLiteral("2,900.00"));
    EXPECT_EQ(c.lineas.RenglonesSMS, 1);
    // The last price of a contract with no line after it: Save on, the toolbar takes the focus.
    EXPECT_TRUE(f->BtnBarra1->upGUARDAR());
    // The test runs once per engine and the path is fixed, so only one kind of run writes the
    // picture.
    if (!EsPostgres()) f->grab().save(QStringLiteral("/tmp/solmaterial_renglones.png"));
    dialogos.porOmision = Respuesta::Si;  // leave without saving
    f->close();
    // Deferred deletions wait for an event loop that the test does not return to, so they are
    // delivered here; the null pointer then proves the form was destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f);
}

namespace {

// A message box as the real one behaves: while it is shown it holds the focus, and the events
// waiting meanwhile (deletions included) run.
class CajaQueTomaElFoco : public Dialogos {
public:
    Respuesta Muestra(const MensajeCaja& m) override
    {
        textos << m.texto;
        QWidget caja;
        QLineEdit boton(&caja);
        caja.show();
        caja.activateWindow();
        QApplication::setActiveWindow(&caja);
        boton.setFocus();
        // Several rounds, because handling one event can post others. Deferred deletions are sent
        // explicitly, as processEvents does not guarantee them.
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return Respuesta::Aceptar;
    }
    std::optional<QString> PideTexto(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QStringList textos;
};

}  // namespace

TEST_P(RejillaEnPantalla, UnCodigoQueNoExisteSeAvisaUnaVezYLaFormaSigue)
{
    QPointer<Solmaterial> f = NuevaEnPantalla();
    ASSERT_TRUE(f && !HasFatalFailure());
    ControladorSolicitud& c = f->Controlador();
    f->FG->setEnabled(true);
    f->FG->setFocus();
    ASSERT_EQ(f->FG->Cursor(), (CeldaRejilla{1, 0}));
    CajaQueTomaElFoco caja;
    // The box is a local object, so the previous dialogs must be put back before it goes out of
    // scope, and before closing the form, whose question is answered through dialogos.
    Dialogos* anterior = InstalaDialogos(&caja);
    Teclea(f->FG, QStringLiteral("ZZZ999"));
    Tecla(f->FG, Qt::Key_Return);
    InstalaDialogos(anterior);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(f);
    // Showing the box takes the focus from the cell's editor, which could make the same code be
    // checked and reported a second time.
    EXPECT_EQ(caja.textos.size(), 1) << caja.textos.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(c.lineas.Fila(1).codigo.isEmpty());
    EXPECT_EQ(f->FG->Cursor(), (CeldaRejilla{1, 0}));
    // The form goes on.
    EXPECT_TRUE(f->FG->isEnabled());
    dialogos.porOmision = Respuesta::Si;
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_P(RejillaEnPantalla, TrasLaCantidadEnterVaAlPrecioSiLoLlevaYSiNoAlCodigoDelSiguienteRenglon)
{
    struct Caso {
        int tipo;
        bool llevaPrecio;
    };
    for (const Caso caso : {Caso{tipo::kOrdinaria, false}, Caso{tipo::kContrato, true}}) {
        SCOPED_TRACE(caso.tipo);
        QPointer<Solmaterial> f = NuevaEnPantalla();
        ASSERT_TRUE(f && !HasFatalFailure());
        ControladorSolicitud& c = f->Controlador();
        QTest::mouseClick(f->Option1[caso.tipo], Qt::LeftButton);
        ASSERT_EQ(c.encabezado.tipo, caso.tipo);
        f->FG->setEnabled(true);
        f->FG->setFocus();
        const DisposicionRejilla& r = f->Rejilla();
        // The code typed, not chosen from the catalogue.
        Teclea(f->FG, QStringLiteral("PAP 016"));
        Tecla(f->FG, Qt::Key_Return);
        EXPECT_EQ(c.lineas.Fila(1).codigo, QStringLiteral("PAP 016"));
        EXPECT_EQ(f->FG->Cursor(), (CeldaRejilla{1, r.Columna(RolColumna::Cantidad)}));
        Teclea(f->FG, QStringLiteral("2"));
        Tecla(f->FG, Qt::Key_Return);
        const CeldaRejilla despues = caso.llevaPrecio ? CeldaRejilla{1, r.Columna(RolColumna::Precio)} : CeldaRejilla{2, 0};
        EXPECT_EQ(f->FG->Cursor(), despues);
        if (caso.llevaPrecio) {
            Teclea(f->FG, QStringLiteral("15"));
            Tecla(f->FG, Qt::Key_Return);
            EXPECT_EQ(f->FG->model()->index(0, r.Columna(RolColumna::Precio)).data().toString(), QStringLiteral("15.0000"));
        }
        // Whatever was typed went where the cursor was, never into a code.
        EXPECT_TRUE(c.lineas.Fila(2).codigo.isEmpty());
        EXPECT_EQ(c.lineas.Fila(1).cantidad, Moneda::DeDoble(2));
        EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
        dialogos.porOmision = Respuesta::Si;
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Empties the record of boxes, so that the next case's check for none shown does not count
        // those of this one.
        dialogos.Limpia();
    }
}

// Parameterized tests run only when instantiated; this creates them for the engines.
PROVEXA_INSTANCIA_MOTORES(RejillaEnPantalla);
