// The asset situation report on both engines: the filters as typed in the window (keys as
// numbers, holders once per asset, the unassigned with empty holder columns, "Activos con
// Movimientos"), the silent stop, and the landscape printout read back from its PDF.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include "assets/forms/frm_activo_rep_ubc.h"
#include "assets/situacion_activos.h"
#include "base_reportes_activos.h"
#include "core/sesion.h"
#include "core/textos_fecha.h"
#include "core/valores.h"
#include "pantalla_activos.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"

using namespace provexa;
using namespace provexa::activos;
using namespace provexa::pruebas;

namespace {

class SituacionActivos : public PruebaReporteActivos {
protected:
    void SetUp() override
    {
        PruebaReporteActivos::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // Asset 1 has two holders, asset 2 none; asset 3 has no direction of its own and is
        // never listed; asset 4 shares a holder with asset 1 in another direction.
        Ejecuta(QStringLiteral(
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES "
            "(3, 0, 'DIRECCION DE OBRAS'), (3, 12, 'PAVIMENTOS'), (5, 0, 'DIRECCION DE AGUA'), (5, 7, 'POZOS');"
            "INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre, CAT_Eliminado) VALUES (123, 'PEREZ JUAN', 0), "
            "(124, 'LOPEZ ANA', 0);"
            "INSERT INTO INV_Ubicaciones (UBI_Clave, UBI_Descripcion) VALUES (0, 'SIN UBICACION'), (4, 'PATIO');"
            "INSERT INTO INV_Activo (ACT_Clave, ACT_Inventario, ACT_Descripcion, ACT_Marca, ACT_NResguardo, "
            "ACT_Ubicacion, DYD_ClaveD, CAT_Departamento, ACT_Eliminado) VALUES "
            "(1, 'INV-1', 'ESCRITORIO', 'ACME', 7, 4, 3, 12, 0), (2, 'INV-2', 'SILLA', NULL, 0, NULL, 5, 7, 0), "
            "(3, 'INV-3', 'MESA', NULL, 0, 4, NULL, NULL, 0), (4, 'INV-4', 'LAPTOP', NULL, 8, 0, 5, 7, 0);"
            "INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) VALUES (1, 123), (1, 124), (4, 123)"));
    }
    // Key, holder key and name, direction, department and location of each grid row.
    static QStringList Filas(frmActivo_Rep_Ubc& f)
    {
        QStringList filas;
        for (const QVariantList& r : f.Modelo().Filas()) {
            QStringList c;
            for (int i : {0, 6, 7, 8, 9, 11}) c << NuloATexto(r[i]);
            filas << c.join(QLatin1Char('|'));
        }
        return filas;
    }
};

TEST_P(SituacionActivos, FiltrosDeLaVentana)
{
    struct Caso {
        const char* nombre;
        const char *direccion, *departamento, *usuario, *activo;
        bool movimientos;
        QStringList filas;
    };
    const QString uno123 = QStringLiteral("1|123|PEREZ JUAN|DIRECCION DE OBRAS|PAVIMENTOS|4");
    const QString uno124 = QStringLiteral("1|124|LOPEZ ANA|DIRECCION DE OBRAS|PAVIMENTOS|4");
    const QString dos = QStringLiteral("2|||DIRECCION DE AGUA|POZOS|");
    const QString cuatro = QStringLiteral("4|123|PEREZ JUAN|DIRECCION DE AGUA|POZOS|0");
    const std::vector<Caso> casos = {
        {"sin filtros", "", "", "", "", false, {uno123, uno124, dos, cuatro}},
        {"empleado de nueve cifras", "", "", "000000123", "", false, {uno123, cuatro}},
        {"con movimientos", "", "", "", "", true, {uno123, uno124}},
        {"dirección y departamento", "5", "7", "", "", false, {dos, cuatro}},
        {"un activo", "", "", "", "4", false, {cuatro}},
    };
    frmActivo_Rep_Ubc f;
    for (const Caso& c : casos) {
        f.txtDireccion->setText(QString::fromUtf8(c.direccion));
        f.txtDepartamento->setText(QString::fromUtf8(c.departamento));
        f.txtUsuario->setText(QString::fromUtf8(c.usuario));
        f.txtActivo->setText(QString::fromUtf8(c.activo));
        f.chkMovimientos->setChecked(c.movimientos);
        f.Consulta();
        EXPECT_EQ(Filas(f), c.filas) << c.nombre;
    }
    EXPECT_TRUE(dialogos.Textos().isEmpty());

    // Nothing found: the grid is emptied and the user told.
    f.txtActivo->setText(QStringLiteral("3"));
    f.Consulta();
    EXPECT_TRUE(Filas(f).isEmpty());
    EXPECT_EQ(dialogos.Textos(), QStringList{"No existen registros"});

    // A direction of 99999999 stops without a word and leaves the grid as it was.
    f.txtActivo->setText(QStringLiteral("4"));
    f.Consulta();
    f.txtDireccion->setText(QStringLiteral("99999999"));
    f.Consulta();
    EXPECT_EQ(Filas(f), QStringList{cuatro});
    EXPECT_EQ(dialogos.Textos().size(), 1);
}

TEST_P(SituacionActivos, LookUpsYPrintout)
{
    QMainWindow principal;
    auto* ventana = new frmActivo_Rep_Ubc;
    frmActivo_Rep_Ubc& f = *ventana;
    MuestraActivosEn1366x768(principal, ventana);
    // Accepted keys bring the holder's name and the asset's description.
    f.txtUsuario->setText(QStringLiteral("124"));
    emit f.txtUsuario->Modificado();
    EXPECT_EQ(f.txtNombre->text(), QStringLiteral("LOPEZ ANA"));
    f.txtActivo->setText(QStringLiteral("1"));
    emit f.txtActivo->Modificado();
    EXPECT_EQ(f.lblDescripcion->text(), QStringLiteral("ESCRITORIO"));
    // The reserved employee 0 is not what an emptied key names.
    Ejecuta(QStringLiteral("INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre, CAT_Eliminado) VALUES (0, 'RESERVADO', 0)"));
    f.txtUsuario->clear();
    emit f.txtUsuario->Modificado();
    EXPECT_TRUE(f.txtNombre->text().isEmpty());
    f.txtUsuario->setText(QStringLiteral("124"));
    emit f.txtUsuario->Modificado();
    f.txtDepartamento->setText(QStringLiteral("12"));
    QTest::mouseClick(f.cmdConsultar, Qt::LeftButton);
    ASSERT_EQ(f.Modelo().rowCount(), 1);
    GuardaCapturaActivos(principal.grab(), QStringLiteral("frmActivo_Rep_Ubc"));

    QTest::mouseClick(f.cmdImprimir, Qt::LeftButton);
    const QStringList lineas = LineasPdf();
    const QDate hoy = QDate::currentDate();
    EXPECT_TRUE(lineas.contains(QStringLiteral("REPORTE DE ACTIVOS al %1/%2/%3")
                                    .arg(hoy.day(), 2, 10, QLatin1Char('0'))
                                    .arg(Mes2Letra(hoy.month(), 1))
                                    .arg(hoy.year())))
        << lineas.join(QLatin1Char('\n')).toStdString();
    // The filter line names the department by its key, then the holder and the asset.
    EXPECT_TRUE(lineas.contains(QStringLiteral("CONSULTA: 12 LOPEZ ANA ESCRITORIO")))
        << lineas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lineas.contains(QString(254, QLatin1Char('-'))));
    EXPECT_TRUE(lineas.contains(QStringLiteral("1 INV-1 ESCRITORIO ACME 124 LOPEZ ANA DIRECCION DE OBRAS PAVIMENTOS 7 4")))
        << lineas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lineas.contains(QStringLiteral("TOTAL DE REGISTROS: 1")));

    dialogos.respuestas = {Respuesta::Cancelar};
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(dialogos.Textos(), QStringList{"¿Deseas Salir de Consulta de Ubicaciones?  "});
    EXPECT_TRUE(f.isVisible());
}

PROVEXA_INSTANCIA_MOTORES(SituacionActivos);

}  // namespace
