// The requests received counted per direction and type, printed on both engines and read back
// from the PDF: a request counted once whatever its lines, rejected and cancelled apart, the days
// from reception to the order (or to today), directions without requests or without a name.
#include <gtest/gtest.h>

#include "budget/base_reportes.h"
#include "core/sesion.h"
#include "purchasing/reporte_solicitudes_direccion.h"
#include "requests/base_compras.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::compras;

namespace {

const QDate kHoy(2026, 3, 31);

class ReporteSolicitudesDireccion : public PruebaReportes {
protected:
    void SetUp() override
    {
        PruebaReportes::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Inserta(QStringLiteral("INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (1, 0, 'OBRAS PUBLICAS');"
                               "INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, ORDC_FechaELAB, PRO_Clave) VALUES (50, '2026-03-11 00:00:00', 7);"
                               "INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, ORDC_FechaELAB, PRO_Clave) VALUES (51, '2026-03-21 00:00:00', 7)"));
        // Direction 1: two ordinary requests of 10 and 20 days (the first of three lines), an
        // urgent one without an order (30 days to today), a cancelled ordinary one, a rejected
        // contract. Direction 3 (no name): one ordinary request of a petty-cash folio.
        // Direction 0: one ordinary request, neither counted nor timed.
        Solicitud(1, 1, 1, 0, 50, 3);
        Solicitud(2, 1, 1, 0, 51, 1);
        Solicitud(3, 2, 1, 0, 0, 1);
        Solicitud(4, 1, 1, 4, 0, 1);
        Solicitud(5, 3, 1, 3, 0, 1);
        Solicitud(6, 1, 3, 0, 9999999, 1);
        Solicitud(7, 1, 0, 0, 50, 1);
        Solicitud(8, 1, 1, 0, 0, 0);  // no lines: not a request to count
    }

    void Solicitud(int folio, int tipo, int direccion, int situacion, int orden, int lineas)
    {
        ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_SolicMaterialC"),
                                        {{QStringLiteral("SMSC_Consecutivo"), folio},
                                         {QStringLiteral("SMSC_ConsecCOM"), folio},
                                         {QStringLiteral("SMSC_Tipo1SolMA"), tipo},
                                         {QStringLiteral("DYD_ClaveDire"), direccion},
                                         {QStringLiteral("SMSC_Situacion"), situacion},
                                         {QStringLiteral("SMSC_FolioORC"), orden},
                                         {QStringLiteral("SMSC_FechaREC"), QDateTime(QDate(2026, 3, 1), QTime(0, 0))}},
                                        relleno_));
        for (int i = 1; i <= lineas; ++i)
            ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_SolicMaterialD"),
                                            {{QStringLiteral("SMSC_Consecutivo"), folio},
                                             {QStringLiteral("SMSD_Renglon"), i},
                                             {QStringLiteral("PRD_Codigo"), QStringLiteral("P1")},
                                             {QStringLiteral("SMSD_Cantidad"), 1}},
                                            relleno_));
    }

    static CriteriosReporteCompras Marzo()
    {
        CriteriosReporteCompras c;
        c.tipos = {false, true, true, true, true, true};
        c.fechas = {QDate(2026, 3, 1), QDate(2026, 3, 31)};
        return c;
    }

    int relleno_ = 3000;
};

TEST_P(ReporteSolicitudesDireccion, CuentasPorDireccionYDiasPorTipo)
{
    ASSERT_EQ(ImprimeSolicitudesPorDireccion(con, Marzo(), kHoy), FinReporteCompras::Impreso);
    const QStringList l = Cuerpo();
    const QString todo = l.join(QLatin1Char('\n'));
    EXPECT_TRUE(todo.contains(QStringLiteral("1 OBRAS PUBLICAS 2 1 0 0 0 3 1 1 5\n"
                                             "3 NO EXISTE DIRECCION 3 1 0 0 0 0 1 0 0 1\n"
                                             "----- ----- ----- ----- ----- ----- ----- ----- -----\n"
                                             "TOTAL SOLICITUDES: 3 1 0 0 0 4 1 1 6\n"
                                             "TOTAL DE DIAS : 60 30 0 0 0\n"
                                             "DIAS PROMEDIO : 20.00 30.00 .00 .00 .00")))
        << Texto(l);
    EXPECT_FALSE(todo.contains(QStringLiteral("\n0 "))) << Texto(l);

    // Urgent requests only.
    CriteriosReporteCompras c = Marzo();
    c.tipos = {false, false, true};
    ASSERT_EQ(ImprimeSolicitudesPorDireccion(con, c, kHoy), FinReporteCompras::Impreso);
    const QString urgentes = Cuerpo().join(QLatin1Char('\n'));
    EXPECT_TRUE(urgentes.contains(QStringLiteral("TOTAL SOLICITUDES: 0 1 0 0 0 1 0 0 1"))) << urgentes.toStdString();

    // Nothing in the period: the message, the mark, no document.
    dialogos.Limpia();
    bool marca = false;
    c = Marzo();
    c.fechas = {QDate(2026, 4, 1), QDate(2026, 4, 30)};
    c.marcaMensaje = &marca;
    EXPECT_EQ(ImprimeSolicitudesPorDireccion(con, c, kHoy), FinReporteCompras::SinDatos);
    EXPECT_EQ(dialogos.Textos(), QStringList{textos::kSinSolicitudesCompras});
    EXPECT_TRUE(marca);
    EXPECT_FALSE(HayDocumento());
}

PROVEXA_INSTANCIA_MOTORES(ReporteSolicitudesDireccion);

}  // namespace
