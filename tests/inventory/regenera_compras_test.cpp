// The kardex rebuild adds the balance rows' entries and purchase columns up again from the
// documents and receipts still posted: a sum its column cannot hold is refused naming the
// product, as a posting refuses it.

#include "inventory/base_proceso_entrada.h"
#include "inventory/kardex/regenera_kardex.h"

namespace provexa::pruebas {
namespace {

class RegeneraComprasPrueba : public PruebaProcesoEntrada {
protected:
    // Every balance and kardex row with its purchase columns, to show that nothing changed.
    QStringList Saldos()
    {
        return Filas(QStringLiteral("SELECT * FROM INV_Existencias ORDER BY PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave")) +
               Filas(QStringLiteral("SELECT * FROM INV_ExiGlobal ORDER BY PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave")) +
               Filas(QStringLiteral("SELECT * FROM INV_Kardex ORDER BY PRD_Codigo, ALM_Clave, KAR_Consecutivo"));
    }
};

TEST_P(RegeneraComprasPrueba, UnaSumaDeComprasQueNoCabeEnSuColumnaSeRechaza)
{
    // Two March receipts of A1 from two suppliers, each gross amount within the column and
    // wholly discounted (the stock moves at no cost). The purchase sums of A1 are emptied
    // between the two postings: a history the postings never added up, as another tool may
    // leave it. The rebuild adds both: ten short of the column's limit they are written (SQLite
    // keeps such amounts as doubles, to a fraction of a cent), at the limit they are refused.
    struct Caso {
        const char* segunda;  // the second receipt's gross amount
        bool cabe;
    };
    for (const Caso& c : {Caso{"39999999999990", true}, Caso{"40000000000000", false}}) {
        SCOPED_TRACE(c.segunda);
        for (const char* t : {"INV_Kardex", "INV_Existencias", "INV_ExiGlobal", "INV_AcumComprasProveedor",
                              "INV_DetalleEntradaCompra", "INV_CuerpoEntradaCompra"})
            Ejecuta(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        Graba({1, QDate(2026, 3, 10), 101, {{"A1", 1, "1", "60000000000000", "60000000000000", "100"}}});
        Graba({2, QDate(2026, 3, 20), 102, {{"A1", 1, "1", c.segunda, c.segunda, "100"}}});
        ASSERT_EQ(Procesa(1, 1), entradas::FinProceso::Procesada);
        Ejecuta(QStringLiteral("UPDATE INV_Existencias SET EXI_ImporteOriginal = 0, EXI_Descuentos = 0 "
                               "WHERE PRD_Codigo = 'A1'"));
        ASSERT_EQ(Procesa(2, 2), entradas::FinProceso::Procesada);
        for (const QDate& desde : {QDate(), QDate(2026, 3, 15)}) {
            SCOPED_TRACE(desde.toString(Qt::ISODate).toStdString());
            const QStringList antes = Saldos();
            con->LimpiaErrores();
            const ResultadoKardex r = RegeneraKardex(*con, 1, std::nullopt, desde);
            QStringList errores;
            for (const sql::ErrorBD& e : con->Errors()) errores << e.descripcion;
            if (c.cabe) {
                ASSERT_TRUE(r.ok) << errores.join(QLatin1Char('\n')).toStdString();
                // Both receipts in every row they reach.
                EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_Existencias WHERE PRD_Codigo = 'A1' AND "
                                               "EXI_ImporteOriginal > 99999999999989 AND EXI_Descuentos > "
                                               "99999999999989")).toInt(),
                          4);
                continue;
            }
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(errores.contains(QStringLiteral("Las compras del producto A1 no caben en su columna.")))
                << errores.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(Diferencia(Saldos(), antes), "");
        }
    }
}

TEST_P(RegeneraComprasPrueba, UnaSumaDeEntradasQueNoCabeEnSuColumnaSeRechaza)
{
    // Entries of A1 into two warehouses, each quantity within the column, the first taken out
    // again before the second (the stock of all warehouses stays within its column); the
    // all-warehouse rows' entries are emptied after each posting, as above. The rebuild adds
    // both entries into those rows: beyond the column, refused.
    struct Paso {
        const char* tipo;
        int almacen;
        int dia;
    };
    int folio = 0;
    for (const Paso& p : {Paso{"E", 1, 10}, Paso{"S", 1, 11}, Paso{"E", 2, 20}}) {
        Documento(++folio, QDate(2026, 3, p.dia), p.tipo, 1, p.almacen,
                  {{QStringLiteral("A1"), QStringLiteral("60000000000000"), QStringLiteral("0.0001"),
                    QStringLiteral("6000000000")}});
        ASSERT_EQ(PruebaKardex::Procesa(folio, p.tipo, Momento(folio)), ResultadoStock::Procesado) << folio;
        Ejecuta(QStringLiteral("UPDATE INV_Existencias SET EXI_CantidadEntrada = 0 WHERE PRD_Codigo = 'A1' AND "
                               "ALM_Clave = 0"));
    }
    for (const QDate& desde : {QDate(), QDate(2026, 3, 15)}) {
        SCOPED_TRACE(desde.toString(Qt::ISODate).toStdString());
        const QStringList antes = Saldos();
        con->LimpiaErrores();
        EXPECT_FALSE(RegeneraKardex(*con, 1, std::nullopt, desde).ok);
        QStringList errores;
        for (const sql::ErrorBD& e : con->Errors()) errores << e.descripcion;
        EXPECT_TRUE(errores.contains(QStringLiteral("Un saldo del producto A1 no cabe en su columna.")))
            << errores.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Diferencia(Saldos(), antes), "");
    }
}

// A run from a date adds the entries of the years before it into the all-time rows: a sum
// beyond the column is refused naming the product, not kept as it came.
TEST_P(RegeneraComprasPrueba, UnaSumaDeEntradasDeAniosAnterioresQueNoCabeSeRechaza)
{
    // Each year's entries within the column, the first taken out again before the second; the
    // all-time rows' entries are emptied after each posting, as above.
    struct Paso {
        const char* tipo;
        int almacen;
        QDate fecha;
    };
    int folio = 0;
    for (const Paso& p : {Paso{"E", 1, QDate(2025, 3, 10)}, Paso{"S", 1, QDate(2025, 3, 11)},
                          Paso{"E", 2, QDate(2026, 3, 20)}}) {
        Documento(++folio, p.fecha, p.tipo, 1, p.almacen,
                  {{QStringLiteral("A1"), QStringLiteral("60000000000000"), QStringLiteral("0.0001"),
                    QStringLiteral("6000000000")}});
        ASSERT_EQ(PruebaKardex::Procesa(folio, p.tipo, Momento(folio)), ResultadoStock::Procesado) << folio;
        Ejecuta(QStringLiteral("UPDATE INV_Existencias SET EXI_CantidadEntrada = 0 WHERE PRD_Codigo = 'A1' AND "
                               "EXI_AAAAMMProceso = 999999"));
    }
    const QStringList antes = Saldos();
    con->LimpiaErrores();
    EXPECT_FALSE(RegeneraKardex(*con, 1, std::nullopt, QDate(2026, 3, 15)).ok);
    QStringList errores;
    for (const sql::ErrorBD& e : con->Errors()) errores << e.descripcion;
    EXPECT_TRUE(errores.contains(QStringLiteral("Un saldo del producto A1 no cabe en su columna.")))
        << errores.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Diferencia(Saldos(), antes), "");
}

PROVEXA_INSTANCIA_MOTORES(RegeneraComprasPrueba);

}  // namespace
}  // namespace provexa::pruebas
