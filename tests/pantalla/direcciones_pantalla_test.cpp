// The department grid of the directorates window typed ahead by a clerk on a real display:
// every key lands in the cell it was typed for, no message box comes up, the function typed is
// stored, and the toolbar (Salir included) is usable afterwards.
#include <QTableWidget>
#include <QTimer>

#include "catalogs/base_proveedores.h"
#include "catalogs/direcciones.h"
#include "catalogs/forms/mant_direc_depa.h"
#include "pantalla/soporte_pantalla.h"
#include "pantalla/teclado_x.h"
#include "platform/controls/stext.h"
#include "platform/datos/sado.h"
#include "ui/forms/btn_barra.h"

namespace provexa::pruebas::pantalla {
namespace {

class DireccionesEnPantalla : public PruebaProveedores {
protected:
    void SetUp() override
    {
        PruebaProveedores::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        auto& ado = datos::AdoPrincipal();
        ado.LimpiaCatalogos();
        ado.AgregaCatalogo(QStringLiteral("GEN_DirecDepa|DYD_ClaveDire,4|DYD_NombreDD,40|DYD_TitularDD,60"));
        ado.EstableceConexion(con);
        DireccionCaptura d;
        d.clave = QStringLiteral("3");
        d.nombre = QStringLiteral("PRESIDENCIA");
        d.titular = QStringLiteral("LIC. MORA");
        d.nueva = true;
        d.cuenta = 1;
        d.filas = {{QStringLiteral("1"), QStringLiteral("OFICINA"), QStringLiteral("LUIS PEREZ"), QString()}};
        ASSERT_TRUE(GrabaDireccion(con, d));
    }
    void TearDown() override
    {
        auto& ado = datos::AdoPrincipal();
        ado.LimpiaCatalogos();
        ado.EstableceConexion(nullptr);
        PruebaProveedores::TearDown();
    }
    QStringList DepartamentosGuardados()
    {
        QStringList filas;
        const auto rs = con->Ejecuta(QStringLiteral("SELECT DYD_ClaveDepa, DYD_NombreDD, DYD_TitularDD, DYD_Funcion FROM "
                                                    "GEN_DirecDepa WHERE DYD_ClaveDire = 3 AND DYD_ClaveDepa <> 0 "
                                                    "ORDER BY DYD_ClaveDepa"));
        for (; rs && !rs->EOF_(); rs->MoveNext())
            filas << QStringLiteral("%1|%2|%3|%4").arg(rs->Campo(0).toString(), rs->Campo(1).toString().trimmed(),
                                                        rs->Campo(2).toString().trimmed(), rs->Campo(3).toString());
        return filas;
    }
    static void ClicCelda(QTableWidget* fg, int fila, int columna)
    {
        const QRect celda = fg->visualRect(fg->model()->index(fila, columna));
        QTest::mouseClick(fg->viewport(), Qt::LeftButton, Qt::NoModifier, celda.center());
        Asienta();
    }
};

// Row 1's function, Enter, then row 2 typed without looking: 2 Tab SECRETARIA PARTICULAR Tab
// ANA RUIZ Tab 5 Enter.
TEST_P(DireccionesEnPantalla, RenglonTecleadoDeCorridoLlegaACadaCelda)
{
    RequierePantalla();
    const DialogosReales dialogos;
    MantDirecDepa forma;
    Abre(&forma);
    ASSERT_EQ(forma.ClaveDire->CurrentText(), QStringLiteral("3"));
    ASSERT_EQ(forma.Cuenta(), 1);
    ClicCelda(forma.FG, 0, 3);
    ASSERT_EQ(Foco(), forma.FG);

    TecleaAdelantado(QStringLiteral("7\r2\tSECRETARIA PARTICULAR\tANA RUIZ\t5\r"));
    Captura(&forma, QStringLiteral("direcciones_tecleado_de_corrido"));
    EXPECT_EQ(forma.FG->item(1, 0) ? forma.FG->item(1, 0)->text().toInt() : 0, 2);
    EXPECT_EQ(DepartamentosGuardados(), (QStringList{QStringLiteral("1|OFICINA|LUIS PEREZ|7"),
                                                     QStringLiteral("2|SECRETARIA PARTICULAR|ANA RUIZ|5")}));
    EXPECT_EQ(forma.Cuenta(), 2);
    ui::BtnBarra* barra = forma.BtnBarra1;
    EXPECT_TRUE(barra->upCERRAR());
    EXPECT_TRUE(barra->upALTA());
    EXPECT_TRUE(barra->upOTRO());
}

// A row left without its responsible keeps the toolbar locked, but Esc (the first one ends the
// edit) gives it back, and Salir is never locked: the clerk is never shut in the window.
TEST_P(DireccionesEnPantalla, EscDevuelveLaBarraYSalirNuncaSeBloquea)
{
    RequierePantalla();
    const DialogosReales dialogos;
    MantDirecDepa forma;
    Abre(&forma);
    ClicCelda(forma.FG, 1, 0);
    TecleaAdelantado(QStringLiteral("2\tCOMPRAS\t"));
    EXPECT_FALSE(forma.BtnBarra1->upALTA());
    EXPECT_TRUE(forma.BtnBarra1->upCERRAR());
    TecleaAdelantado(QString(2, QChar(TecladoX::kEsc)));
    EXPECT_TRUE(forma.BtnBarra1->upALTA());
    EXPECT_TRUE(forma.BtnBarra1->upCERRAR());
}

// A refused key brings a message box up while the clerk goes on typing: the blank of "ANA RUIZ"
// does not answer it (nor do the letters); Enter does, and the cursor is back on the key cell.
TEST_P(DireccionesEnPantalla, UnBlancoTecleadoDeMasNoCierraLaCaja)
{
    RequierePantalla();
    const DialogosReales dialogos;
    MantDirecDepa forma;
    Abre(&forma);
    ClicCelda(forma.FG, 1, 0);
    // Typed at a clerk's pace, so that the box is up before the blank comes; well after the last
    // key the box is looked at and answered with Enter (typed as well).
    bool abierta = false;
    QString texto;
    QTimer::singleShot(2500, [&] {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        abierta = caja && caja->isVisible();
        if (!caja) return;
        texto = caja->text();
        Captura(caja, QStringLiteral("direcciones_caja_abierta_tras_blanco"));
        TecladoX::Uno().Teclea(QStringLiteral("\r"), 0);
    });
    TecleaAdelantado(QStringLiteral("1\tANA RUIZ"), 150, 2500);
    EXPECT_TRUE(abierta) << "la caja se cerró sin que nadie la contestara";
    EXPECT_EQ(texto, QStringLiteral("Ese CENTRO DE COSTO ya se registró con anterioridad, Verifique..."));
    EXPECT_FALSE(QApplication::activeModalWidget());
    ASSERT_TRUE(EsperaActiva(&forma));
    EXPECT_EQ(Foco(), forma.FG);
    EXPECT_EQ(forma.FG->currentRow(), 1);
    EXPECT_EQ(forma.FG->currentColumn(), 0);

    TecleaAdelantado(QStringLiteral("2\tCOMPRAS\tEVA SOTO\r"));
    EXPECT_EQ(DepartamentosGuardados(), (QStringList{QStringLiteral("1|OFICINA|LUIS PEREZ|0"),
                                                     QStringLiteral("2|COMPRAS|EVA SOTO|0")}));
}

PROVEXA_INSTANCIA_MOTORES(DireccionesEnPantalla);

}  // namespace
}  // namespace provexa::pruebas::pantalla
