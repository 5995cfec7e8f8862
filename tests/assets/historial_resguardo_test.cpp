// The custody history of an asset after two replacements of its receipt: the current holders
// under the receipt number, the earlier holders with their change dates (lines still current
// or naming receipt 0 left out), an asset without current holders, an unknown key clearing
// the window, the use label, and the printout read back.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>

#include "assets/forms/frm_activos_historial.h"
#include "assets/historial_resguardo.h"
#include "assets/impresion_resguardo.h"
#include "base_resguardos_activos.h"
#include "pantalla_activos.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"

using namespace provexa;
using namespace provexa::activos;
using namespace provexa::pruebas;

namespace {

class HistorialDeResguardos : public PruebaResguardosActivos {
protected:
    // Each holder as "key name date receipt".
    static QStringList Quienes(const std::vector<ResponsableHistorial>& v)
    {
        QStringList l;
        for (const ResponsableHistorial& r : v)
            l << QStringLiteral("%1 %2 %3 %4").arg(r.clave).arg(r.nombre, FechaCambioResguardo(r.fecha)).arg(r.resguardo);
        return l;
    }
};

TEST_P(HistorialDeResguardos, ActualesYAnteriores)
{
    // A line of an earlier receipt still current is not an earlier holder.
    Ejecuta(QStringLiteral("INSERT INTO INV_Resguardo (INV_Resguardo, INV_Clave, INV_Usuario) VALUES (4, 3, 40)"));
    for (const auto& [dato, porInventario] : {std::pair{QStringLiteral("1"), false}, std::pair{QStringLiteral("INV-1 "), true}}) {
        SCOPED_TRACE(dato.toStdString());
        const auto h = LeeHistorialActivo(*con, dato, porInventario);
        ASSERT_TRUE(h);
        ASSERT_TRUE(h->encontrado);
        EXPECT_EQ(h->clave, 1);
        EXPECT_EQ(h->descripcion, QStringLiteral("SILLA EJECUTIVA"));
        EXPECT_EQ(h->resguardo, 5);
        EXPECT_EQ(Quienes(h->actuales), (QStringList{"40 ANA  5", "41 LUIS  5"}));
        EXPECT_EQ(Quienes(h->anteriores),
                  (QStringList{"41 LUIS 01/02/2026 09:30:00 2", "42 EVA 02/03/2026 10:00:00 4"}));
    }
    // Without current holders the earlier ones are still listed.
    Ejecuta(QStringLiteral("DELETE FROM INV_Asigna WHERE INV_Clave = 1"));
    const auto sin = LeeHistorialActivo(*con, QStringLiteral("1"), false);
    ASSERT_TRUE(sin);
    EXPECT_TRUE(sin->actuales.empty());
    EXPECT_EQ(sin->anteriores.size(), 2u);
    // An unknown key, a key beyond the column.
    for (const char* k : {"77", "99999999999"}) {
        const auto nada = LeeHistorialActivo(*con, QString::fromLatin1(k), false);
        ASSERT_TRUE(nada);
        EXPECT_FALSE(nada->encontrado);
    }
}

TEST_P(HistorialDeResguardos, VentanaEImpresion)
{
    frmActivos_Historial f;
    f.lblUso->setText(QStringLiteral("Colectivo"));
    f.txtClave->setText(QStringLiteral("1"));
    f.Carga(false);
    EXPECT_EQ(f.txtInventario->text(), QStringLiteral("INV-1"));
    EXPECT_EQ(f.lblDescripcion->text(), QStringLiteral("SILLA EJECUTIVA"));
    EXPECT_EQ(f.lblResguardo->text(), QStringLiteral("5"));
    // "compartido" is none of the three words as stored: the label keeps what it showed.
    EXPECT_EQ(f.lblUso->text(), QStringLiteral("Colectivo"));
    EXPECT_EQ(f.FGActuales->model()->rowCount(), 2);
    EXPECT_EQ(f.FGAnteriores->model()->rowCount(), 2);
    EXPECT_EQ(f.FGAnteriores->model()->index(1, 2).data().toString(), QStringLiteral("02/03/2026 10:00:00"));

    f.Imprime();
    const QStringList l = LineasPdf();
    const QString t = l.join(QLatin1Char('\n'));
    for (const char* s : {"HISTORIAL DE RESGUARDO DE ACTIVOS", "DATOS DEL ACTIVO:", "1 INV-1 SILLA EJECUTIVA ACME S1",
                          "RESPONSABLE(S) ACTUAL(ES):", "40 ANA 5", "41 LUIS 5", "RESPONSABLES ANTERIORES:",
                          "41 LUIS 01/02/2026 09:30:00 2", "42 EVA 02/03/2026 10:00:00 4"})
        EXPECT_TRUE(l.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();

    // An unknown key clears every field and grid, without a message.
    f.txtClave->setText(QStringLiteral("77"));
    f.Carga(false);
    EXPECT_TRUE(f.txtClave->text().isEmpty());
    EXPECT_TRUE(f.txtInventario->text().isEmpty());
    EXPECT_TRUE(f.lblDescripcion->text().isEmpty());
    EXPECT_EQ(f.FGActuales->model()->rowCount(), 0);
    EXPECT_EQ(f.FGAnteriores->model()->rowCount(), 0);
    EXPECT_TRUE(dialogos.mostrados.empty());

    // On a 1366x768 screen.
    QMainWindow principal;
    auto* w = new frmActivos_Historial;
    w->txtClave->setText(QStringLiteral("1"));
    w->Carga(false);
    QMdiSubWindow* sub = MuestraActivosEn1366x768(principal, w);
    QApplication::processEvents();
    EXPECT_TRUE(sub->mdiArea()->rect().contains(sub->geometry())) << sub->width() << "x" << sub->height();
    GuardaCapturaActivos(principal.grab(), QStringLiteral("frmActivos_Historial"));
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(HistorialDeResguardos);
