// The classification level windows on screen (headless): opened by name, down from a stored row
// to the next level under it and back, the header of the parents, the closing question, the
// buttons of levels not in use and the print button.

#include "base_catalogos.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "catalogs/forms/formas_catalogos.h"
#include "catalogs/forms/frm_niveles.h"
#include "catalogs/forms/rejilla_catalogo.h"
#include "core/forms/formas.h"
#include "core/parametros.h"
#include "platform/sql/procedimientos.h"

using namespace provexa;
using namespace provexa::catalogos;
using namespace provexa::pruebas;

namespace {

class VentanasNiveles : public BaseCatalogos {
protected:
    void SetUp() override
    {
        BaseCatalogos::SetUp();
        if (IsSkipped()) return;
        RegistraFormasCatalogos();
        guardados_ = Parametros();
        nombres_ = {gNomLinea, gNomSLinea, gNomSSLinea, gNomSSSLinea};
        Parametros().EMP_Linea = Parametros().EMP_Slinea = Parametros().EMP_SSlinea = Parametros().EMP_SSSlinea = true;
        gNomLinea = QStringLiteral("LINEA");
        gNomSLinea = QStringLiteral("PARTIDA");
        gNomSSLinea = QStringLiteral("SUBPARTIDA");
        gNomSSSLinea = QStringLiteral("CLASE");
        // Line 1 with sublines 5 and 40000 (sub-subline 7 under 40000); line 2 with subline 8.
        Escribe(1, 1, {}, "PAPELERIA");
        Escribe(1, 2, {}, "LIMPIEZA");
        Escribe(2, 5, {1}, "HOJAS");
        Escribe(2, 40000, {1}, "SOBRES");
        Escribe(2, 8, {2}, "ESCOBAS");
        Escribe(3, 7, {40000, 1}, "CARTA");
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            for (int nivel = 4; nivel >= 1; --nivel)
                if (QWidget* w = FormaPorNombre(FormaNivel(nivel))) delete w;
            if (QWidget* w = FormaPorNombre(QStringLiteral("frmCatLinea"))) delete w;
            Parametros() = guardados_;
            gNomLinea = nombres_[0];
            gNomSLinea = nombres_[1];
            gNomSSLinea = nombres_[2];
            gNomSSSLinea = nombres_[3];
        }
        BaseCatalogos::TearDown();
    }
    void Escribe(int nivel, int clave, const QVariantList& padresCercanoPrimero, const char* descripcion)
    {
        QVariantList v = {3, clave, 0};
        v << padresCercanoPrimero << QString::fromUtf8(descripcion) << true << 0;
        const char* nombres[] = {"GEN_SP_Linea", "GEN_SP_SLinea", "GEN_SP_SSLinea", "GEN_SP_SSSLinea"};
        ASSERT_TRUE(sql::EjecutaProcedimiento(*con, QString::fromLatin1(nombres[nivel - 1]), v));
    }
    template <class F>
    F* Ventana(int nivel)
    {
        return qobject_cast<F*>(FormaPorNombre(FormaNivel(nivel)));
    }
    static QStringList Claves(FrmNivel* f)
    {
        QStringList claves;
        const RejillaDatos& g = f->Controlador().Rejilla();
        for (int r = 0; r < f->Controlador().Registros(); ++r) claves << g.Celda(r, 0);
        return claves;
    }
    static QString Texto(QWidget* f, const char* nombre)
    {
        auto* l = f->findChild<QLabel*>(QString::fromLatin1(nombre));
        return l ? l->text() : QStringLiteral("<none>");
    }
    static void Clic(FrmNivel* f, const QString& boton)
    {
        auto* b = f->findChild<QPushButton*>(boton);
        ASSERT_TRUE(b) << boton.toStdString();
        b->click();
    }
    static void Fila(FrmNivel* f, int fila) { f->Controlador().Rejilla().Clic(fila, 1); }

    CParametros guardados_;
    QStringList nombres_;
};

TEST_P(VentanasNiveles, BajaDesdeLaPartida40000YVuelta)
{
    QPointer<frmLINEA> lineas = qobject_cast<frmLINEA*>(AbreForma(QStringLiteral("frmLINEA")));
    ASSERT_TRUE(lineas);
    EXPECT_EQ(lineas->windowTitle(), QStringLiteral("Mantenimiento de LINEA"));
    EXPECT_EQ(lineas->findChild<QPushButton*>(QStringLiteral("btnSublineas"))->text(), QStringLiteral("PARTIDA"));
    EXPECT_EQ(Claves(lineas), (QStringList{"1", "2"}));

    Fila(lineas, 0);
    Clic(lineas, QStringLiteral("btnSublineas"));
    EXPECT_FALSE(lineas->isVisible());
    auto* partidas = Ventana<frmSLINEA>(2);
    ASSERT_TRUE(partidas);
    EXPECT_TRUE(partidas->isVisible());
    EXPECT_EQ(Texto(partidas, "lblLIN"), QStringLiteral("LINEA:"));
    EXPECT_EQ(Texto(partidas, "lblLINEA"), QStringLiteral("001"));
    EXPECT_EQ(Texto(partidas, "lblLDescripcion"), QStringLiteral("PAPELERIA"));
    EXPECT_EQ(Claves(partidas), (QStringList{"5", "40000"}));
    EXPECT_EQ(Texto(partidas, "TotalREG"), QStringLiteral("2"));
    EXPECT_EQ(partidas->findChild<QPushButton*>(QStringLiteral("btnLineas"))->text(), QStringLiteral("LINEA"));

    // Subline 40000 goes down with its own key.
    Fila(partidas, 1);
    Clic(partidas, QStringLiteral("btnSSublineas"));
    auto* subpartidas = Ventana<frmSSLinea>(3);
    ASSERT_TRUE(subpartidas);
    EXPECT_EQ(subpartidas->Padres(), (QVariantList{1, 40000}));
    EXPECT_EQ(Texto(subpartidas, "lblSLINEA"), QStringLiteral("40000"));
    EXPECT_EQ(Texto(subpartidas, "lblSLDescripcion"), QStringLiteral("SOBRES"));
    EXPECT_EQ(Claves(subpartidas), QStringList{"7"});
    // A sub-subline saved here lands under line 1, subline 40000.
    subpartidas->Controlador().Nuevo();
    EXPECT_EQ(subpartidas->Controlador().Rejilla().Celda(1, 0), QStringLiteral("8"));

    // Back: each window closes and the one above shows its rows again.
    Clic(subpartidas, QStringLiteral("btnSublineas"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Ventana<frmSSLinea>(3));
    ASSERT_TRUE(partidas->isVisible());
    EXPECT_EQ(Claves(partidas), (QStringList{"5", "40000"}));
    Clic(partidas, QStringLiteral("btnLineas"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Ventana<frmSLINEA>(2));
    ASSERT_TRUE(lineas);
    EXPECT_TRUE(lineas->isVisible());

    // Down from the other line: only its sublines.
    Fila(lineas, 1);
    Clic(lineas, QStringLiteral("btnSublineas"));
    ASSERT_TRUE(Ventana<frmSLINEA>(2));
    EXPECT_EQ(Claves(Ventana<frmSLINEA>(2)), QStringList{"8"});
    EXPECT_EQ(Texto(Ventana<frmSLINEA>(2), "lblLDescripcion"), QStringLiteral("LIMPIEZA"));
}

// From level 4 straight back to the lines, the windows of levels 2 and 3 stay loaded hidden;
// going down from another line lists that line's rows in them, not the earlier ones.
TEST_P(VentanasNiveles, UnaVentanaQueQuedoCargadaListaBajoLosPadresNuevos)
{
    auto* lineas = qobject_cast<frmLINEA*>(AbreForma(QStringLiteral("frmLINEA")));
    ASSERT_TRUE(lineas);
    Fila(lineas, 0);
    lineas->Baja();
    auto* partidas = Ventana<frmSLINEA>(2);
    ASSERT_TRUE(partidas);
    Fila(partidas, 1);
    partidas->Baja();
    auto* subpartidas = Ventana<frmSSLinea>(3);
    ASSERT_TRUE(subpartidas);
    Fila(subpartidas, 0);
    subpartidas->Baja();
    auto* clases = Ventana<frmSSSLinea>(4);
    ASSERT_TRUE(clases);
    EXPECT_EQ(Texto(clases, "lblSSLinea"), QStringLiteral("007"));
    EXPECT_TRUE(clases->findChild<QFrame*>(QStringLiteral("FraAdeleate")));
    // Level 4 is empty: going back asks first; No keeps it.
    dialogos->respuestas = {Respuesta::No};
    Clic(clases, QStringLiteral("btnLineas"));
    EXPECT_TRUE(clases->isVisible());
    EXPECT_FALSE(lineas->isVisible());
    dialogos->respuestas = {Respuesta::Si};
    Clic(clases, QStringLiteral("btnLineas"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(lineas->isVisible());
    ASSERT_EQ(Ventana<frmSLINEA>(2), partidas);
    EXPECT_FALSE(partidas->isVisible());

    Fila(lineas, 1);
    lineas->Baja();
    EXPECT_EQ(Ventana<frmSLINEA>(2), partidas);
    EXPECT_TRUE(partidas->isVisible());
    EXPECT_EQ(Claves(partidas), QStringList{"8"});
    EXPECT_EQ(Texto(partidas, "lblLINEA"), QStringLiteral("002"));
    EXPECT_EQ(partidas->Controlador().Registros(), 1);
}

// Nothing goes down from a row not stored, nor to a level the company does not use; the
// double-click goes down like the button.
TEST_P(VentanasNiveles, CuandoNoSeBaja)
{
    auto* lineas = qobject_cast<frmLINEA*>(AbreForma(QStringLiteral("frmLINEA")));
    ASSERT_TRUE(lineas);
    lineas->Controlador().Nuevo();  // the new-entry row with its proposed key
    ASSERT_EQ(lineas->Controlador().Rejilla().Celda(2, 0), QStringLiteral("3"));
    lineas->Baja();
    EXPECT_FALSE(Ventana<frmSLINEA>(2));
    EXPECT_TRUE(lineas->isVisible());
    lineas->Controlador().Carga();

    Parametros().EMP_Slinea = false;
    Fila(lineas, 0);
    ASSERT_EQ(lineas->Controlador().Rejilla().Fila(), 0);
    lineas->Baja();
    EXPECT_FALSE(Ventana<frmSLINEA>(2));
    Parametros().EMP_Slinea = true;

    Parametros().EMP_SSlinea = false;
    auto* dtb = lineas->findChild<QTableView*>(QStringLiteral("dtb"));
    ASSERT_TRUE(dtb);
    const QRect celda = dtb->visualRect(dtb->model()->index(0, 1));
    QTest::mouseDClick(dtb->viewport(), Qt::LeftButton, {}, celda.center());
    auto* partidas = Ventana<frmSLINEA>(2);
    ASSERT_TRUE(partidas);
    EXPECT_FALSE(lineas->Controlador().Rejilla().Editando());  // the double-click went down, not into the cell
    // Sub-sublines not in use: the subline window hides its button down.
    EXPECT_FALSE(partidas->findChild<QPushButton*>(QStringLiteral("btnSSublineas"))->isVisibleTo(partidas));
    Fila(partidas, 0);
    partidas->Baja();
    EXPECT_FALSE(Ventana<frmSSLinea>(3));
}

// Closing the lines with none stored asks first and No keeps the window; closing the sublines
// never asks and takes the hidden lines with it.
TEST_P(VentanasNiveles, PreguntaAlCerrarYCierreDeLasPartidas)
{
    Ejecuta(QStringLiteral("DELETE FROM GEN_SubSubSubLinea; DELETE FROM GEN_SubSubLinea; DELETE FROM GEN_SubLinea; "
                           "DELETE FROM GEN_Linea"));
    QPointer<QWidget> lineas = AbreForma(QStringLiteral("frmLINEA"));
    ASSERT_TRUE(lineas);
    dialogos->respuestas = {Respuesta::No};
    EXPECT_FALSE(lineas->close());
    ASSERT_EQ(dialogos->mostrados.size(), 1u);
    EXPECT_EQ(dialogos->mostrados[0].texto, QStringLiteral("No se registraron LINEA, desea SALIR del programa ?"));
    EXPECT_EQ(dialogos->mostrados[0].titulo, TituloAplicacion());
    EXPECT_TRUE(lineas->isVisible());

    // A line stored here, then down to its (empty) sublines and out.
    Escribe(1, 4, {}, "ARCHIVO");
    auto* l = qobject_cast<frmLINEA*>(lineas.data());
    l->Controlador().Carga();
    Fila(l, 0);
    l->Baja();
    QPointer<frmSLINEA> partidas = Ventana<frmSLINEA>(2);
    ASSERT_TRUE(partidas);
    EXPECT_EQ(partidas->Controlador().Registros(), 0);
    dialogos->Limpia();
    EXPECT_TRUE(partidas->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialogos->mostrados.empty());
    EXPECT_FALSE(partidas);
    EXPECT_FALSE(lineas);
}

TEST_P(VentanasNiveles, ImprimirAbreElArbolImpreso)
{
    auto* lineas = qobject_cast<frmLINEA*>(AbreForma(QStringLiteral("frmLINEA")));
    ASSERT_TRUE(lineas);
    EXPECT_FALSE(FormaCargada(QStringLiteral("frmCatLinea")));
    lineas->btnIMPRIMIR->click();
    EXPECT_TRUE(FormaCargada(QStringLiteral("frmCatLinea")));
    for (const char* nombre : {"frmLINEA", "frmSLINEA", "frmSSLinea", "frmSSSLinea"})
        EXPECT_TRUE(FormaRegistrada(QString::fromLatin1(nombre))) << nombre;
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(VentanasNiveles);
