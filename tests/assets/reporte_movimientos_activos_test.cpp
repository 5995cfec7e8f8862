// The asset movement report on both engines: the arguments the window passes, the movements
// found by date, asset, origin (the previous movement's place) and destination, and the
// landscape printout read back from its PDF.

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include "platform/controls/newskin.h"
#include "assets/forms/frm_activo_rep_mov.h"
#include "assets/reporte_movimientos_activos.h"
#include "base_reportes_activos.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "pantalla_activos.h"
#include "platform/controls/stext.h"

using namespace provexa;
using namespace provexa::activos;
using namespace provexa::pruebas;

namespace {

// The filter becomes eight positional arguments: both dates, asset key, inventory, origin
// dirección and department, then destination dirección and department. An unused criterion must
// hold its place as a null, or the later ones would shift. A plain TEST, so it runs once and needs
// no database.
TEST(ArgumentosMovimientosActivos, PosicionesVacias)
{
    const QDate dia(2026, 3, 5);
    struct Caso {
        const char* nombre;
        FiltroMovimientosActivos f;
        QVariantList esperado;
    };
    const QVariant n;
    // In the first case 5 March to 5 March becomes midnight of the 5th to midnight of the 6th,
    // keys lose their outer spaces, and department 12 is padded to 000012 for the origin but stays
    // 12 for the destination. In the second, a lone date empties both date positions, key 0 counts
    // as no key, and a department without a dirección, or with dirección 0, is dropped. In the
    // third, a dirección stands without a department.
    const std::vector<Caso> casos = {
        {"un día, origen rellenado, destino como se tecleó",
         {dia, dia, QStringLiteral(" 7 "), QStringLiteral(" A-1 "), QStringLiteral("3"), QStringLiteral("12"),
          QStringLiteral("3"), QStringLiteral("12")},
         {QDateTime(dia, QTime(0, 0)), QDateTime(dia.addDays(1), QTime(0, 0)), QStringLiteral("7"),
          QStringLiteral("A-1"), QStringLiteral("3"), QStringLiteral("000012"), QStringLiteral("3"),
          QStringLiteral("12")}},
        {"departamento sin dirección, clave 0, una sola fecha",
         {dia, {}, QStringLiteral("0"), {}, QStringLiteral("0"), QStringLiteral("12"), {}, QStringLiteral("12")},
         {n, n, n, n, n, n, n, n}},
        {"dirección sin departamento", {{}, {}, {}, {}, QStringLiteral("5"), {}, {}, {}}, {n, n, n, n, QStringLiteral("5"), n, n, n}},
    };
    for (const Caso& c : casos) EXPECT_EQ(ArgumentosMovimientosActivos(c.f), c.esperado) << c.nombre;
}

class ReporteMovimientosActivos : public PruebaReporteActivos {
protected:
    void SetUp() override
    {
        PruebaReporteActivos::SetUp();
        // A fatal failure or skip in the base SetUp only returns from that function, so without
        // this check the inserts would still run.
        if (HasFatalFailure() || IsSkipped()) return;
        // Asset 1 moved twice (to 3/12, then to 5/7); asset 2 once, to 3/12, the same day as
        // asset 1's second move.
        Ejecuta(QStringLiteral(
            "INSERT INTO INV_Activo (ACT_Clave, ACT_Inventario, ACT_Descripcion, ACT_Eliminado) VALUES "
            "(1, 'INV-1', 'ESCRITORIO', 0), (2, 'INV-2', 'SILLA', 0);"
            "INSERT INTO INV_Movimiento (ACT_Clave, MOV_Fecha, MOV_UbicacionAnterior, MOV_UbicacionActual, "
            "MOV_Motivo, MOV_ClaveDire, MOV_ClaveDepa) VALUES "
            "(1, '2026-03-01 09:00:00', 'ALMACEN', 'DIR OBRAS', 'ASIGNA', 3, 12), "
            "(1, '2026-03-05 17:30:00', 'DIR OBRAS', 'DIR AGUA', 'CAMBIO', 5, 7), "
            "(2, '2026-03-05 08:00:00', 'ALMACEN', 'DIR OBRAS', 'ASIGNA', 3, 12)"));
    }
    // Inventory, previous and current location and reason of each grid row.
    static QStringList Filas(frmActivo_Rep_Mov& f)
    {
        // Skips columns 1 and 4, so the expected strings carry no description or date.
        QStringList filas;
        for (const QVariantList& r : f.Modelo().Filas())
            filas << QStringList{NuloATexto(r[0]), NuloATexto(r[2]), NuloATexto(r[3]), NuloATexto(r[5])}.join(
                QLatin1Char('|'));
        return filas;
    }
};

// A movement row stores its destination keys but no origin keys, so an origin filter has to look
// at where the same asset's previous movement took it.
TEST_P(ReporteMovimientosActivos, FiltrosDeLaVentana)
{
    const QString asigna1 = QStringLiteral("INV-1|ALMACEN|DIR OBRAS|ASIGNA");
    const QString cambio1 = QStringLiteral("INV-1|DIR OBRAS|DIR AGUA|CAMBIO");
    const QString asigna2 = QStringLiteral("INV-2|ALMACEN|DIR OBRAS|ASIGNA");
    struct Caso {
        const char* nombre;
        QDate desde, hasta;
        const char *clave, *inventario, *direOrigen, *depaOrigen, *direDestino, *depaDestino;
        QStringList filas;
    };
    const QDate d1(2026, 3, 1), d5(2026, 3, 5), d31(2026, 3, 31);
    // Rows are expected in time order: on 5 March asset 2 at 08:00 precedes asset 1 at 17:30,
    // though inserted after it. Origin 3/12 finds just asset 1's second move, because its first
    // one went there; the first moves of both assets have no earlier movement to match.
    const std::vector<Caso> casos = {
        {"hasta igual a desde cubre el día", d5, d5, "", "", "", "", "", "", {asigna2, cambio1}},
        {"un activo movido dos veces", d1, d31, "1", "", "", "", "", "", {asigna1, cambio1}},
        {"por inventario", d1, d31, "", "INV-2", "", "", "", "", {asigna2}},
        {"origen 3/12: el movimiento anterior", d1, d31, "", "", "3", "12", "", "", {cambio1}},
        {"destino 3/12: el propio movimiento", d1, d31, "", "", "", "", "3", "12", {asigna1, asigna2}},
        {"destino por dirección", d1, d31, "", "", "", "", "5", "", {cambio1}},
    };
    frmActivo_Rep_Mov f;
    // One window serves all the cases, so every box is set each time, blanks included; otherwise a
    // criterion from the previous case would still filter. Hasta is set after Desde because
    // changing Desde can move it.
    for (const Caso& c : casos) {
        f.txtDesde->setText(c.desde);
        f.txtHasta->setText(c.hasta);
        f.txtClave->setText(QString::fromUtf8(c.clave));
        f.txtInventario->setText(QString::fromUtf8(c.inventario));
        f.txtDireOrigen->setText(QString::fromUtf8(c.direOrigen));
        f.txtDepaOrigen->setText(QString::fromUtf8(c.depaOrigen));
        f.txtDireDestino->setText(QString::fromUtf8(c.direDestino));
        f.txtDepaDestino->setText(QString::fromUtf8(c.depaDestino));
        f.Consulta();
        EXPECT_EQ(Filas(f), c.filas) << c.nombre;
    }
    // Every case found rows, so the empty-result message has not appeared yet and the check
    // further down can expect exactly one.
    EXPECT_TRUE(dialogos.Textos().isEmpty());

    // "Hasta" follows a later "Desde".
    f.txtDesde->setText(QDate(2026, 4, 2));
    // Hasta was left at 31 March by the last case. The range is now 2 April alone, later than any
    // movement, so the query finds nothing.
    EXPECT_EQ(f.txtHasta->Text().toDate(), QDate(2026, 4, 2));
    f.Consulta();
    EXPECT_EQ(dialogos.Textos(), QStringList{"No existen registros"});
}

TEST_P(ReporteMovimientosActivos, VentanaEImpresion)
{
    QMainWindow principal;
    auto* ventana = new frmActivo_Rep_Mov;
    frmActivo_Rep_Mov& f = *ventana;
    MuestraActivosEn1366x768(principal, ventana);
    const auto* piel = f.findChild<controles::NewSkin*>(QStringLiteral("NewSkin1"));
    ASSERT_TRUE(piel);
    EXPECT_EQ(piel->Caption(), QStringLiteral("Reporte de Movimientos"));
    EXPECT_EQ(f.txtDesde->Text().toDate(), QDate::currentDate());
    // Printing stays disabled until a query has run; the later click on this button relies on the
    // query having enabled it.
    EXPECT_FALSE(f.cmdImprimir->isEnabled());
    f.txtDesde->setText(QDate(2026, 3, 1));
    f.txtHasta->setText(QDate(2026, 3, 31));
    QTest::mouseClick(f.cmdConsultar, Qt::LeftButton);
    // Stops here if the query failed, since the capture and the printed total below depend on
    // these three rows.
    ASSERT_EQ(f.Modelo().rowCount(), 3);
    GuardaCapturaActivos(principal.grab(), QStringLiteral("frmActivo_Rep_Mov"));

    QTest::mouseClick(f.cmdImprimir, Qt::LeftButton);
    const QStringList lineas = LineasPdf();
    const std::string texto = lineas.join(QLatin1Char('\n')).toStdString();
    // The heading is compared with the dates as the boxes display them. contains matches a whole
    // line of the PDF, not a part of one.
    EXPECT_TRUE(lineas.contains(QStringLiteral("REPORTE DE MOVIMIENTOS DE ACTIVOS DEL %1 AL %2")
                                    .arg(f.txtDesde->text(), f.txtHasta->text())))
        << texto;
    EXPECT_TRUE(lineas.contains(QStringLiteral("CONSULTA: Movimientos de Activos"))) << texto;
    EXPECT_TRUE(lineas.contains(QString(236, QLatin1Char('-')))) << texto;
    // The stored 17:30:00 is printed day first and without seconds.
    EXPECT_TRUE(lineas.contains(QStringLiteral("INV-1 ESCRITORIO DIR OBRAS DIR AGUA 05/03/2026 17:30 CAMBIO"))) << texto;
    EXPECT_TRUE(lineas.contains(QStringLiteral("TOTAL DE REGISTROS: 3"))) << texto;

    // The answer is queued before Escape because the key press itself raises the question.
    dialogos.respuestas = {Respuesta::Cancelar};
    QTest::keyClick(&f, Qt::Key_Escape);
    // A single text in the list also shows that the query and the printing raised no message.
    EXPECT_EQ(dialogos.Textos(), QStringList{"¿Deseas Salir de Consulta de Movimientos?  "});
    EXPECT_TRUE(f.isVisible());
}

// TEST_P bodies run only once instantiated with their parameters, here the engines.
PROVEXA_INSTANCIA_MOTORES(ReporteMovimientosActivos);

}  // namespace
