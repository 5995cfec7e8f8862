// The kardex rebuild adds the balance rows' purchase columns up again from the receipts still
// posted: a sum its column cannot hold is refused naming the product, as a posting refuses it.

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

PROVEXA_INSTANCIA_MOTORES(RegeneraComprasPrueba);

}  // namespace
}  // namespace provexa::pruebas
