// The stock rules of a requisition's lines on both engines: which products a line may take in
// each window, the quantity check against the warehouse's current balance (entries exempt), the
// other captured requisitions counted when asked, the check of every line stopping at the first
// refusal, and the stock panel per warehouse.

#include "inventory/base_requisiciones.h"
#include "inventory/requisitions/existencia_requisicion.h"

namespace provexa::pruebas {
namespace {

using namespace requisiciones;

class ExistenciasRq : public PruebaRequisiciones {
protected:
    void SaldoRq(const char* producto, int almacen, const char* existencia, const char* costo = "5", int empresa = 1)
    {
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_Existencias (EMP_Clave, PRD_Codigo, "
                                                    "EXI_AAAAMMProceso, ALM_Clave, EXI_ExistenciaActual, "
                                                    "EXI_CostoActual) VALUES (?, ?, 999999, ?, ?, ?)"),
                                     {empresa, QString::fromLatin1(producto), almacen, QString::fromLatin1(existencia),
                                      QString::fromLatin1(costo)}),
                  1);
    }
    ConsultaCantidadRq Cantidad(const char* producto, const char* cantidad, bool salida = true,
                                bool noProcesadas = false, int32_t folio = 5)
    {
        return {salida, 1, QString::fromLatin1(producto), TextoAMoneda(QString::fromLatin1(cantidad)), noProcesadas,
                folio};
    }
    void KardexRq(int almacen, const QDate& fecha, int numero, const char* existencia)
    {
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Fecha, "
                                                    "KAR_Consecutivo, KAR_ForClave, KAR_Folio, KAR_Tipo, KAR_Cantidad, "
                                                    "KAR_Importe, KAR_Costo, KAR_Existencia) "
                                                    "VALUES (1, 'A1', ?, ?, ?, 19, ?, 2, 1, 1, 1, ?)"),
                                     {almacen, fecha, numero, numero, QString::fromLatin1(existencia)}),
                  1);
    }
};

// Product A1: no balance row; B2: existence 0; C3: existence 4.
TEST_P(ExistenciasRq, SeleccionYCantidadPorVarianteYDireccion)
{
    SaldoRq("B2", 1, "0");
    SaldoRq("C3", 1, "4", "2.5");
    SaldoRq("A1", 2, "100");  // another warehouse's stock does not count
    using S = SeleccionRq;
    using F = FallaCantidadRq;
    struct Caso {
        const char* producto;
        const char* cantidad;
        bool salida;
        S estandar, estandarActualiza, extendida;
        F cantidadFalla;
    } casos[] = {
        {"A1", "1", true, S::Rechaza, S::Rechaza, S::Rechaza, F::SinExistencia},
        {"B2", "1", true, S::Rechaza, S::Rechaza, S::Rechaza, F::MayorExistencia},
        {"C3", "4", true, S::Acepta, S::Acepta, S::Acepta, F::Ninguna},
        {"C3", "5", true, S::Acepta, S::Acepta, S::Acepta, F::MayorExistencia},
        // Entries: the standard window takes any balance row, or none for a cost-updating type;
        // the quantity of an entry is never held against the existence.
        {"A1", "1", false, S::Rechaza, S::AceptaSinSaldo, S::Rechaza, F::Ninguna},
        {"B2", "1", false, S::Acepta, S::Acepta, S::Rechaza, F::Ninguna},
        {"C3", "4", false, S::Acepta, S::Acepta, S::Acepta, F::Ninguna},
        {"C3", "5", false, S::Acepta, S::Acepta, S::Acepta, F::Ninguna},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.producto) + " " + c.cantidad + (c.salida ? " S" : " E"));
        const auto saldo = LeeSaldoActual(con, gEmpClave, 1, QString::fromLatin1(c.producto));
        ASSERT_TRUE(saldo);
        EXPECT_EQ(ReglaSeleccion(false, c.salida, false, *saldo), c.estandar);
        EXPECT_EQ(ReglaSeleccion(false, c.salida, true, *saldo), c.estandarActualiza);
        EXPECT_EQ(ReglaSeleccion(true, c.salida, true, *saldo), c.extendida);
        const auto f = RevisaCantidad(con, gEmpClave, Cantidad(c.producto, c.cantidad, c.salida));
        ASSERT_TRUE(f);
        EXPECT_EQ(*f, c.cantidadFalla);
    }
    const auto saldo = LeeSaldoActual(con, gEmpClave, 1, QStringLiteral("C3"));
    ASSERT_TRUE(saldo && *saldo);
    EXPECT_EQ((*saldo)->costo, TextoAMoneda(QStringLiteral("2.5")));
    // The texts and the queued Delete of a refusal.
    EXPECT_EQ(MensajeCantidad(F::SinExistencia).toStdString(),
              "No hay existencia de este producto.  No se puede registrar la salida");
    EXPECT_FALSE(SuprimeRenglon(F::SinExistencia));
    EXPECT_TRUE(SuprimeRenglon(F::MayorExistencia));
    EXPECT_TRUE(SuprimeRenglon(F::NoProcesadas));
    EXPECT_EQ(MensajeSinExistenciaSeleccion(true).toStdString(),
              "No hay existencia de este producto. No se puede registrar la salida.");
}

TEST_P(ExistenciasRq, RequisicionesNoProcesadasCuentanSoloLasOtrasCapturadas)
{
    SaldoRq("C3", 1, "10");
    // Its own saved quantity, processed and cancelled ones, another warehouse's: none count.
    Requisicion(5, 1, QDate(2026, 11, 2), "", {{"C3", "4", "1", "4"}});
    Requisicion(6, 1, QDate(2026, 11, 3), "A", {{"C3", "4", "1", "4"}});
    Requisicion(7, 1, QDate(2026, 11, 4), "B", {{"C3", "4", "1", "4"}});
    Requisicion(5, 2, QDate(2026, 11, 2), "", {{"C3", "4", "1", "4"}});
    Ejecuta(QStringLiteral(
        "INSERT INTO INV_CuerpoRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, TES_Tipo, TES_Clave, TOD_Clave, "
        "CRQ_Estatus, ALM_Clave) VALUES (2, '2026-11-02', 1, 9, 'S', 1, 1, '', 1);"
        "INSERT INTO INV_DetalleRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, PRD_Codigo, DRQ_Consecutivo, "
        "DRQ_Cantidad, DRQ_Costo, DRQ_Importe, ALM_Clave) VALUES (2, '2026-11-02', 1, 9, 'C3', 0, 4, 1, 4, 1)"));
    auto revisa = [&](const char* cantidad, bool noProcesadas) {
        const auto f = RevisaCantidad(con, gEmpClave, Cantidad("C3", cantidad, true, noProcesadas, 5));
        EXPECT_TRUE(f);
        return f.value_or(FallaCantidadRq::Ninguna);
    };
    const auto suma = SumaNoProcesadas(con, gEmpClave, 1, QStringLiteral("C3"), 5);
    ASSERT_TRUE(suma);
    EXPECT_EQ(*suma, Moneda());
    EXPECT_EQ(revisa("10", true), FallaCantidadRq::Ninguna);
    // Another captured requisition of the warehouse (a blank status as well) counts.
    Requisicion(8, 1, QDate(2026, 11, 5), " ", {{"C3", "3", "1", "3"}});
    EXPECT_EQ(revisa("7", true), FallaCantidadRq::Ninguna);
    EXPECT_EQ(revisa("8", true), FallaCantidadRq::NoProcesadas);
    EXPECT_EQ(revisa("8", false), FallaCantidadRq::Ninguna);
    // A new requisition (folio not yet saved) counts every saved one, its future folio aside.
    const auto todas = SumaNoProcesadas(con, gEmpClave, 1, QStringLiteral("C3"), 12);
    ASSERT_TRUE(todas);
    EXPECT_EQ(*todas, TextoAMoneda(QStringLiteral("7")));
}

TEST_P(ExistenciasRq, RevisionDeTodasLasLineasSeDetieneEnLaPrimeraRechazada)
{
    SaldoRq("A1", 1, "3");
    SaldoRq("B2", 1, "1");
    const auto r = RevisaLineas(con, gEmpClave, {Cantidad("A1", "3"), Cantidad("B2", "2"), Cantidad("C3", "1")});
    EXPECT_FALSE(r.falla);
    EXPECT_EQ(r.linea, 1);
    EXPECT_EQ(r.motivo, FallaCantidadRq::MayorExistencia);
    EXPECT_TRUE(RevisaLineas(con, gEmpClave, {Cantidad("A1", "3"), Cantidad("B2", "1")}).Aceptadas());
    // A read that fails and is not retried stops the check: nothing is taken as accepted.
    dialogos.porOmision = Respuesta::No;
    Ejecuta(QStringLiteral("ALTER TABLE INV_Existencias RENAME TO INV_ExistenciasX"));
    const auto fallida = RevisaLineas(con, gEmpClave, {Cantidad("A1", "1")});
    EXPECT_TRUE(fallida.falla);
    EXPECT_FALSE(fallida.Aceptadas());
}

TEST_P(ExistenciasRq, PanelPorAlmacenConTotal)
{
    Ejecuta(QStringLiteral("INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre, ALM_Activo, EMP_Clave) VALUES "
                           "(4, 'SUR', 1, 1)"));
    const QDate hoy(2026, 3, 15);
    KardexRq(1, QDate(2026, 3, 1), 1, "10");
    KardexRq(1, QDate(2026, 3, 10), 2, "7.12346");
    KardexRq(1, hoy.addDays(1), 3, "99");  // tomorrow: not taken
    KardexRq(4, QDate(2026, 3, 2), 1, "2.5");
    const auto filas = PanelAlmacenesRq(con, gEmpClave, QStringLiteral("A1"), hoy);
    ASSERT_TRUE(filas);
    const std::vector<QStringList> esperadas{{"1", "ALMACEN GENERAL", "7.1235"},
                                             {"4", "SUR", "2.5"},
                                             {"", "", ""},
                                             {"", "Total ", "9.6235"}};
    EXPECT_EQ(*filas, esperadas);
    const auto vacio = PanelAlmacenesRq(con, gEmpClave, QStringLiteral("B2"), hoy);
    ASSERT_TRUE(vacio);
    EXPECT_TRUE(vacio->empty());
}

PROVEXA_INSTANCIA_MOTORES(ExistenciasRq);

}  // namespace
}  // namespace provexa::pruebas
