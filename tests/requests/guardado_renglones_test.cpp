// The lines at save: repeated products merged with their amount recomputed (services apart), and
// the quotations of a request changed by purchasing, only those without a purchase order.

#include "requests/base_compras.h"
#include "requests/guardado_renglones.h"
#include "requests/reglas_renglones.h"
#include "support/dialogos_guion.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::solicitudes;

namespace {

Moneda MonedaDe(double x) { return Moneda::DeDoble(x); }

// Builds a line whose amount is quantity times price, so 2 at 10 gives 20. The tax is left at its
// default, and `esPRSE` is what tells a product from a service.
LineaSolicitud Linea(const char* codigo, double cantidad, double precio, bool esProducto)
{
    LineaSolicitud l;
    l.codigo = QString::fromLatin1(codigo);
    l.cantidad = MonedaDe(cantidad);
    l.precio = MonedaDe(precio);
    l.importe = MonedaDe(cantidad * precio);
    l.esPRSE = esProducto;
    return l;
}

}  // namespace

// Rows 1, 3 and 6 share a product: 2 + 3 + 5 = 10 units at the first row's price of 10 give 100,
// not the 367 that adding their amounts (20 + 297 + 50) would give. The two identical service rows
// stay separate.
TEST(AcumulaProductosRepetidos, SumaLasCantidadesYRecalculaElImporteSinJuntarServicios)
{
    ModeloLineasSMS m;
    const LineaSolicitud filas[] = {Linea("PAP 016", 2, 10, true), Linea("SER 211", 1, 100, false),
                                    Linea("PAP 016", 3, 99, true), Linea("SER 211", 1, 100, false),
                                    Linea("HOJ 441", 4, 5, true),  Linea("PAP 016", 5, 10, true)};
    // Rows are numbered from 1, hence the shift from the array index.
    for (int i = 0; i < 6; ++i) m.Fila(i + 1) = filas[i];
    m.RenglonesSMS = 6;
    // The callback gives the rate of a product as a percentage and returns whether it could be
    // read; 16 on an amount of 100 makes a tax of 16.
    ASSERT_TRUE(AcumulaProductosRepetidos(m, 1, [](const QString& codigo, double& tasa) {
        tasa = codigo == QLatin1String("PAP 016") ? 16 : 0;
        return true;
    }));
    EXPECT_EQ(m.RenglonesSMS, 4);
    // Last row with a code equal to the row count: the remaining rows have moved up, with no gap
    // where the repeats were.
    ASSERT_EQ(m.UltimaConCodigo(), 4);
    struct Esperada {
        const char* codigo;
        double cantidad, importe, impuesto;
    };
    // Rows keep the order in which each first appeared, so HOJ 441 moves from row 5 to row 4.
    const Esperada esperadas[] = {{"PAP 016", 10, 100, 16}, {"SER 211", 1, 100, 0}, {"SER 211", 1, 100, 0},
                                  {"HOJ 441", 4, 20, 0}};
    for (int i = 0; i < 4; ++i) {
        const LineaSolicitud& l = m.Fila(i + 1);
        EXPECT_EQ(l.codigo, QString::fromLatin1(esperadas[i].codigo)) << i;
        EXPECT_EQ(l.cantidad, MonedaDe(esperadas[i].cantidad)) << i;
        EXPECT_EQ(l.importe, MonedaDe(esperadas[i].importe)) << i;
        EXPECT_EQ(l.impuesto, MonedaDe(esperadas[i].impuesto)) << i;
    }
    // The first row's price stays.
    EXPECT_EQ(m.Fila(1).precio, MonedaDe(10));
}

// A false from the rate callback becomes the result of the merge, even for a single row with
// nothing to join, since its tax also needs a rate.
TEST(AcumulaProductosRepetidos, UnaTasaQueNoSeLeyoLoDice)
{
    ModeloLineasSMS m;
    m.Fila(1) = Linea("PAP 016", 2, 10, true);
    EXPECT_FALSE(AcumulaProductosRepetidos(m, 1, [](const QString&, double&) { return false; }));
}

// Quantities of one product that together pass their column refuse the save, naming the row,
// and leave the lines as they were: no quantity is dropped.
TEST(AcumulaProductosRepetidos, CantidadesQueJuntasNoCabenSeRehusan)
{
    DialogosGuionados dialogos;
    ModeloLineasSMS m;
    // An unrelated product goes first, so the row named in the message, 2, cannot be confused with
    // the first row of the list.
    m.Fila(1) = Linea("HOJ 441", 1, 1, true);
    m.Fila(2) = Linea("PAP 016", 0, 0, true);
    m.Fila(3) = Linea("PAP 016", 0, 0, true);
    // Together they make 120,000,000,000,000, or 1.2e18 ten-thousandths, which still fits a signed
    // 64-bit integer, so a check for integer overflow alone would not refuse them.
    m.Fila(2).cantidad = m.Fila(3).cantidad = Moneda::DeDiezmilesimos(600000000000000000);  // 60,000,000,000,000
    m.RenglonesSMS = 3;
    // The rate is always read here, so the false result can only come from the quantities.
    EXPECT_FALSE(AcumulaProductosRepetidos(m, 1, [](const QString&, double& tasa) {
        tasa = 0;
        return true;
    }));
    // Exactly one dialog, naming row 2, where the product first appears, rather than row 3, which
    // would be joined to it.
    EXPECT_EQ(dialogos.Textos(), QStringList{solicitudes::textos::kCantidadRenglonExcedida.arg(2)});
    EXPECT_EQ(m.RenglonesSMS, 3);
    EXPECT_EQ(m.UltimaConCodigo(), 3);
    EXPECT_EQ(m.Fila(3).cantidad, Moneda::DeDiezmilesimos(600000000000000000));
}

namespace {

// Prepares request 40 with two quotations of two lines each, then changes the request, so a test
// can see which quotation lines take the new values.
class CotizacionesDeSolicitud : public PruebaCompras {
protected:
    void SetUp() override
    {
        PruebaCompras::SetUp();
        // A skip or a fatal failure in the inherited SetUp returns only from that function;
        // without this check the inserts below would still run.
        if (IsSkipped() || HasFatalFailure()) return;
        Solicitud(40);
        // Two suppliers asked under purchasing number 5; the first already has its order.
        for (int numero : {1, 2}) {
            Inserta(QStringLiteral("COM_SolicCOTC"), {{QStringLiteral("SMSC_ConsecCOM"), 5},
                                                      {QStringLiteral("SCOC_Grupo"), 1},
                                                      {QStringLiteral("SCOC_Numero"), numero},
                                                      {QStringLiteral("PRO_Clave"), numero},
                                                      {QStringLiteral("SMSC_Consecutivo"), 40}});
            // `SMSD_SubCta` is not given, so it reads as 0 until an update fills it.
            for (const auto& [renglon, producto] : {std::pair{1, "P-001"}, std::pair{2, "P-002"}})
                Inserta(QStringLiteral("COM_SolicCOTD"), {{QStringLiteral("SMSC_ConsecCOM"), 5},
                                                          {QStringLiteral("SCOC_Grupo"), 1},
                                                          {QStringLiteral("SCOC_Numero"), numero},
                                                          {QStringLiteral("SCOC_Renglon"), renglon},
                                                          {QStringLiteral("PRD_Codigo"), QString::fromLatin1(producto)},
                                                          {QStringLiteral("SMSD_Descripcion"), QStringLiteral("Antes")},
                                                          {QStringLiteral("SCOC_Cantidad"), 3}});
        }
        // The order matches quotation 1 on purchasing number, group, number and supplier;
        // quotation 2 is left without one.
        Inserta(QStringLiteral("COM_OrdenCOMPRA"), {{QStringLiteral("SMSC_FolioORC"), 900},
                                                    {QStringLiteral("PRO_Clave"), 1},
                                                    {QStringLiteral("SMSC_ConsecCOM"), 5},
                                                    {QStringLiteral("SCOC_Grupo"), 1},
                                                    {QStringLiteral("SCOC_Numero"), 1}});
        // Run after the quotations exist, and with all three values different from theirs, so a
        // line that was updated reads "Papel 7 11" and an untouched one "Antes 3 0".
        con->EjecutaCambio(QStringLiteral("UPDATE COM_SolicMaterialD SET SMSD_Cantidad = 7, SMSD_Descripcion = 'Papel', "
                                          "SMSD_SubCta = 11 WHERE SMSC_Consecutivo = 40"));
    }
    // Returns description, quantity and subaccount as one string, so a single comparison covers
    // the three fields. A failed query and a line that does not exist both give "(ninguna)".
    QString Linea(int numero, int renglon)
    {
        const auto rs = con->Ejecuta(QStringLiteral("SELECT SMSD_Descripcion, SCOC_Cantidad, SMSD_SubCta FROM COM_SolicCOTD "
                                                    "WHERE SMSC_ConsecCOM = 5 AND SCOC_Numero = ? AND SCOC_Renglon = ?"),
                                     {numero, renglon});
        if (!rs || rs->EOF_()) return QStringLiteral("(ninguna)");
        return QStringLiteral("%1 %2 %3").arg(NuloATexto(rs->Campo(0))).arg(NuloADoble(rs->Campo(1))).arg(NuloALargo(rs->Campo(2)));
    }
};

}  // namespace

// The same data go through two calls: with false nothing changes, and with true only the quotation
// without an order does.
TEST_P(CotizacionesDeSolicitud, ComprasCambiaSoloLasCotizacionesSinOrden)
{
    // Leaving the quotations alone still counts as success. The check below looks at quotation 2,
    // the one that the second call does change.
    ASSERT_TRUE(ActualizaSolicitudCotizacion(con, 40, false));
    EXPECT_EQ(Linea(2, 1), QStringLiteral("Antes 3 0"));

    ASSERT_TRUE(ActualizaSolicitudCotizacion(con, 40, true));
    EXPECT_EQ(Linea(1, 1), QStringLiteral("Antes 3 0"));  // its order was made
    EXPECT_EQ(Linea(2, 1), QStringLiteral("Papel 7 11"));
    EXPECT_EQ(Linea(2, 2), QStringLiteral("Antes 3 0"));  // no request line with that product
    // Two quotations of two lines each: the update neither adds rows nor removes the line whose
    // product the request lacks.
    EXPECT_EQ(Filas(QStringLiteral("COM_SolicCOTD")), 4);
}

PROVEXA_INSTANCIA_MOTORES(CotizacionesDeSolicitud);
