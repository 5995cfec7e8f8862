// The warehouse tables as their readers rely on them: the three report views, the keys of the
// stock documents, the kardex and the physical count, and the defaults the postings count on.

#include <gtest/gtest.h>

#include <QDateTime>

#include "core/base_nucleo.h"
#include "platform/sql/errores.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Midnight of the given day. The documents below are dated the same way, so a BETWEEN that ends at
// Dia(2024, 3, 31) still takes a receipt of that day, while a row stamped later on the 31st would
// fall outside it.
QDateTime Dia(int anio, int mes, int dia) { return QDateTime(QDate(anio, mes, dia), QTime(0, 0)); }

}  // namespace

// The tests write through Nativo, which gives the engine's refusal as a number, and read through
// Filas, which turns rows into comparable text. Both use the base fixture's connection inside the
// transaction that SetUp opens, so the folios and keys one test takes are free again for the next.
class EsquemaInventario : public PruebaNucleo {
protected:
    void SetUp() override
    {
        PruebaNucleo::SetUp();
        // A failed ASSERT or a skip in the base SetUp returns from that function alone, so this
        // one has to ask before it goes on to use the connection.
        if (HasFatalFailure() || IsSkipped()) return;
        // Everything happens in one transaction that is rolled back, with the references
        // checked at its end: the catalogue rows below need none of their own parents.
        ASSERT_TRUE(con->BeginTrans());
        ASSERT_TRUE(con->DifiereRelaciones(false));
        // Catalogue rows the documents name. Entry and exit types are numbered apart: both
        // kinds have a type 1.
        Ejecuta(QStringLiteral(
            "INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre) VALUES (40000, 'Ferretería Ñandú');"
            "INSERT INTO GEN_Linea (LIN_Clave, LIN_Descripcion) VALUES (2, 'FERRETERIA');"
            "INSERT INTO GEN_SubLinea (LIN_Clave, SLI_Clave, SLI_Descripcion) VALUES (2, 2110, 'MATERIALES');"
            "INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, PRD_UnidadCompra, "
            "PRD_UnidadVenta, TII_Clave, TIM_Clave) VALUES ('TOR-1', 'Tornillo', 2, 2110, 1, 1, 1, 1);"
            "INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, PRD_UnidadCompra, "
            "PRD_UnidadVenta, TII_Clave, TIM_Clave) VALUES ('TUE-2', 'Tuerca', 2, 2110, 1, 1, 1, 1);"
            "INSERT INTO INV_TipoEntradaSalida (TES_Tipo, TES_Clave, TES_Descripcion) "
            "VALUES ('E', 1, 'INVENTARIO INICIAL');"
            "INSERT INTO INV_TipoEntradaSalida (TES_Tipo, TES_Clave, TES_Descripcion) "
            "VALUES ('S', 1, 'CONSUMO INTERNO');"
            "INSERT INTO INV_TipoOrigenDestino (TOD_Clave, TOD_Descripcion) VALUES (3, 'OBRAS PUBLICAS');"
            "INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre) VALUES (1, 'GENERAL');"
            "INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre) VALUES (2, 'TALLER');"
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (10, 0, 'DIRECCION');"
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (10, 101010, 'COMPRAS')"));
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even after a SetUp that failed or skipped, hence the check on
        // con. The rollback has to come before the base teardown, while the connection is still in
        // use, and takes both the catalogue rows and the test's documents with it.
        if (con) con->RollbackTrans();
        PruebaNucleo::TearDown();
    }

    // Runs one statement in a savepoint, so that a refused one leaves the transaction usable;
    // its native error number, 0 when it succeeded.
    long Nativo(const QString& sql, const QVariantList& valores = {})
    {
        // Only a negative result counts as a refusal: a statement that changes no row at all still
        // gives 0 here. The lambda's false is what tells Atomico that the statement did not go
        // through.
        if (con->Atomico([&] { return con->EjecutaCambio(sql, valores) >= 0; })) return 0;
        // The -1 keeps a refusal that left no recorded error from passing for the 0 of success.
        // When there are several errors, the first one gives the number.
        return con->Errors().isEmpty() ? -1 : con->Errors().first().nativo;
    }

    // The rows of a query, each row's columns joined by "|" (Null as "-", numbers as the
    // shortest decimal text, whatever scale the engine returns).
    QStringList Filas(const QString& sql, const QStringList& columnas, const QVariantList& valores = {})
    {
        QStringList r;
        const auto rs = con->Ejecuta(sql, valores);
        // An ASSERT cannot be used here, because it returns without a value and this function
        // returns a list. EXPECT records the failure with the statement's text, and the next line
        // leaves with an empty list; the test fails even where no rows were expected.
        EXPECT_TRUE(rs) << sql.toStdString();
        if (!rs) return r;
        for (; !rs->EOF_(); rs->MoveNext()) {
            QStringList fila;
            for (const QString& c : columnas) {
                const QVariant v = rs->Campo(c);
                // Trimming removes the padding that a fixed-width column may bring, so a text of
                // blanks reads as an empty one. An empty text is no number and stays empty, which
                // keeps it apart from the "-" of a Null.
                const QString texto = v.toString().trimmed();
                bool numero = false;
                const double d = texto.toDouble(&numero);
                // Fifteen significant digits drop both trailing zeros and binary noise: 2.00 gives
                // "2" and 23.2 gives "23.2". A text made of digits goes the same way, so a code
                // such as "007" would come out as "7"; the expected rows have to be written with
                // that in mind.
                fila << (v.isNull() ? QStringLiteral("-") : numero ? QString::number(d, 'g', 15) : texto);
            }
            r << fila.join(QLatin1Char('|'));
        }
        return r;
    }
};

// Two receipts fall in the same month, one with status 'A' and two lines, the other with an empty
// status and one line. The view has to give one row per line with the supplier's and the product's
// names, and leave the choice by status to the reader's condition.
TEST_P(EsquemaInventario, LasLineasDeEntradasPorCompraLlevanProveedorYProducto)
{
    const QString cuerpo = QStringLiteral(
        "INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, CEC_Fecha, PRO_Clave, CEC_Estatus) "
        "VALUES (1, 1, ?, ?, 40000, ?)");
    // The values go in as folio, date, line number, product, quantity, subtotal, tax and total;
    // the unit cost of 10 and warehouse 1 are fixed. The amounts agree with each other: 2 x 10 =
    // 20, plus 3.2 of tax, is 23.2, and 1.5 x 10 = 15, plus 2.4, is 17.4.
    const QString linea = QStringLiteral(
        "INSERT INTO INV_DetalleEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, CEC_Fecha, DEC_Consecutivo, "
        "PRD_Codigo, DEC_Cantidad, DEC_CostoUnitario, DEC_Subtotal, DEC_Impuesto1, DEC_Total, ALM_Clave) "
        "VALUES (1, 1, ?, ?, ?, ?, ?, 10, ?, ?, ?, 1)");
    ASSERT_EQ(Nativo(cuerpo, {5, Dia(2024, 3, 4), QStringLiteral("A")}), 0);
    ASSERT_EQ(Nativo(linea, {5, Dia(2024, 3, 4), 0, QStringLiteral("TOR-1"), 2, 20, 3.2, 23.2}), 0);
    ASSERT_EQ(Nativo(linea, {5, Dia(2024, 3, 4), 1, QStringLiteral("TUE-2"), 1.5, 15, 2.4, 17.4}), 0);
    // Folio 6 lies inside the period asked for below, so only the status condition can keep it out
    // of the first result. The last query then shows that the view does have it.
    ASSERT_EQ(Nativo(cuerpo, {6, Dia(2024, 3, 5), QStringLiteral("")}), 0);
    ASSERT_EQ(Nativo(linea, {6, Dia(2024, 3, 5), 0, QStringLiteral("TOR-1"), 1, 10, 1.6, 11.6}), 0);

    // The receipts report's own statement: period, status, order by folio.
    const QString sql = QStringLiteral(
        " SELECT * FROM INV_VW_DetalleEntradaCompra  WHERE (CEC_Fecha BETWEEN ? AND ?) AND CEC_ESTATUS = 'A'"
        " ORDER BY CEC_Folio,PRD_Codigo,CEC_Fecha,PRO_Clave");
    // No line sets COC_Folio, so it must come back as a Null ("-") without costing the line its
    // row.
    const QStringList columnas = {QStringLiteral("CEC_Folio"), QStringLiteral("PRO_Clave"), QStringLiteral("PRO_Nombre"),
                                  QStringLiteral("PRD_Codigo"), QStringLiteral("PRD_Descripcion"),
                                  QStringLiteral("DEC_Cantidad"), QStringLiteral("DEC_Total"), QStringLiteral("COC_Folio"),
                                  QStringLiteral("ALM_Clave")};
    EXPECT_EQ(Filas(sql, columnas, {Dia(2024, 3, 1), Dia(2024, 3, 31)}),
              QStringList({QStringLiteral("5|40000|Ferretería Ñandú|TOR-1|Tornillo|2|23.2|-|1"),
                           QStringLiteral("5|40000|Ferretería Ñandú|TUE-2|Tuerca|1.5|17.4|-|1")}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT CEC_Folio FROM INV_VW_DetalleEntradaCompra WHERE CEC_ESTATUS = ''"),
                    {QStringLiteral("CEC_Folio")}),
              QStringList({QStringLiteral("6")}));
}

// Both documents name type 1, one as 'E' and the other as 'S'. The view has to match the type by
// kind and number together: by number alone, each line would come out twice, once as INVENTARIO
// INICIAL and once as CONSUMO INTERNO.
TEST_P(EsquemaInventario, OtrasEntradasYSalidasNombranElTipoDeSuClase)
{
    const QString cuerpo = QStringLiteral(
        "INSERT INTO INV_CuerpoEntradaSalida (EMP_Clave, CES_Fecha, FOR_Clave, CES_Folio, TES_Tipo, TES_Clave, TOD_Clave, "
        "ALM_Clave, CES_Estatus) VALUES (1, ?, 1, ?, ?, 1, 3, 2, 'A')");
    const QString linea = QStringLiteral(
        "INSERT INTO INV_DetalleEntradaSalida (EMP_Clave, CES_Fecha, FOR_Clave, CES_Folio, PRD_Codigo, DES_Consecutivo, "
        "DES_Cantidad, DES_Costo, DES_Importe) VALUES (1, ?, 1, ?, 'TOR-1', 0, 4, 2.5, 10)");
    ASSERT_EQ(Nativo(cuerpo, {Dia(2024, 5, 2), 1, QStringLiteral("E")}), 0);
    ASSERT_EQ(Nativo(linea, {Dia(2024, 5, 2), 1}), 0);
    ASSERT_EQ(Nativo(cuerpo, {Dia(2024, 5, 3), 2, QStringLiteral("S")}), 0);
    ASSERT_EQ(Nativo(linea, {Dia(2024, 5, 3), 2}), 0);

    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM INV_VW_ImprimeEntradasSalidas WHERE EMP_Clave = ? ORDER BY CES_Folio"),
                    {QStringLiteral("CES_Folio"), QStringLiteral("TES_Tipo"), QStringLiteral("TES_Descripcion"),
                     QStringLiteral("TOD_Descripcion"), QStringLiteral("ALM_Nombre"), QStringLiteral("PRD_Descripcion"),
                     QStringLiteral("DES_CANTIDAD"), QStringLiteral("DES_Importe")},
                    {1}),
              QStringList({QStringLiteral("1|E|INVENTARIO INICIAL|OBRAS PUBLICAS|TALLER|Tornillo|4|10"),
                           QStringLiteral("2|S|CONSUMO INTERNO|OBRAS PUBLICAS|TALLER|Tornillo|4|10")}));
}

// The view repeats a balance row once for each movement it is paired with, so the stock of 50
// appears twice for the two movements of warehouse 1. It is a figure to show, not one to add up
// over the rows.
TEST_P(EsquemaInventario, ResumenDeExistenciasEmparejaSaldosConMovimientosDeSuAlmacen)
{
    // Balance rows of TOR-1 as the postings leave them; TUE-2 has none.
    const QString saldo = QStringLiteral(
        "INSERT INTO INV_Existencias (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave, EXI_ExistenciaActual, "
        "EXI_CostoActual) VALUES (1, 'TOR-1', ?, ?, ?, 10)");
    // The values are month, warehouse and stock. The rows of warehouse 0 hold the sum of the
    // others, 50 + 3 = 53, and 999999 sorts above any real month, so a condition such as <= 202403
    // leaves it out.
    for (const QVariantList& v : {QVariantList{999999, 0, 53}, QVariantList{202400, 0, 53}, QVariantList{999999, 1, 50},
                                  QVariantList{202403, 1, 50}, QVariantList{202403, 2, 3}})
        ASSERT_EQ(Nativo(saldo, v), 0);
    // The values are warehouse, date, number, kind, quantity, amount and resulting stock.
    // Warehouse 1 goes from 55 to 50 with the 5 units of its second movement, which is the stock
    // its balance row holds. Numbers start again in warehouse 2, where number 1 is free.
    const QString movimiento = QStringLiteral(
        "INSERT INTO INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Fecha, KAR_Consecutivo, KAR_Tipo, TES_Clave, "
        "KAR_Cantidad, KAR_Importe, KAR_Costo, KAR_Existencia) VALUES (1, 'TOR-1', ?, ?, ?, ?, 1, ?, ?, 10, ?)");
    ASSERT_EQ(Nativo(movimiento, {1, Dia(2024, 3, 4), 1, 2, 20, 200, 55}), 0);
    ASSERT_EQ(Nativo(movimiento, {1, Dia(2024, 3, 9), 2, 12, 5, 50, 50}), 0);
    ASSERT_EQ(Nativo(movimiento, {2, Dia(2024, 3, 6), 1, 2, 3, 30, 3}), 0);

    const QStringList columnas = {QStringLiteral("PRD_Codigo"), QStringLiteral("ALM_Clave"),
                                  QStringLiteral("EXI_AAAAMMProceso"), QStringLiteral("EXI_ExistenciaActual"),
                                  QStringLiteral("KAR_Tipo"), QStringLiteral("KAR_Cantidad"),
                                  QStringLiteral("LIN_Descripcion"), QStringLiteral("SLI_Descripcion")};
    // The movements summary from 01/03/2024: month rows up to March without the year row, and
    // the products without balance rows.
    const QString periodo = QStringLiteral(
        "SELECT * FROM INV_VW_ResumenExistencias WHERE ((EXI_AAAAMMProceso <= 202403 AND EXI_AAAAMMProceso <> 202400) "
        "OR (EXI_AAAAMMProceso is null ))");
    // TUE-2 is missing here because its warehouse is Null and a comparison with Null is not true.
    // KAR_Tipo has to sort as a number: as text, 12 would come before 2.
    EXPECT_EQ(Filas(periodo + QStringLiteral(" AND ALM_Clave = 1 ORDER BY PRD_Codigo, EXI_AAAAMMProceso DESC,KAR_Tipo"),
                    columnas),
              QStringList({QStringLiteral("TOR-1|1|202403|50|2|20|FERRETERIA|MATERIALES"),
                           QStringLiteral("TOR-1|1|202403|50|12|5|FERRETERIA|MATERIALES")}));
    // Without the warehouse condition TUE-2 comes through the "is null" branch, with its line and
    // subline names but no balance or movement. The movement of warehouse 2 appears only beside
    // the balance of warehouse 2.
    EXPECT_EQ(Filas(periodo + QStringLiteral(" ORDER BY PRD_Codigo, ALM_Clave, EXI_AAAAMMProceso DESC,KAR_Tipo"), columnas),
              QStringList({QStringLiteral("TOR-1|1|202403|50|2|20|FERRETERIA|MATERIALES"),
                           QStringLiteral("TOR-1|1|202403|50|12|5|FERRETERIA|MATERIALES"),
                           QStringLiteral("TOR-1|2|202403|3|2|3|FERRETERIA|MATERIALES"),
                           QStringLiteral("TUE-2|-|-|-|-|-|FERRETERIA|MATERIALES")}));
    // A row of all warehouses goes with every movement of the product.
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM INV_VW_ResumenExistencias WHERE EXI_AAAAMMProceso = 999999 "
                                   "AND ALM_Clave = 0 ORDER BY KAR_Fecha"),
                    {QStringLiteral("KAR_Cantidad")}),
              QStringList({QStringLiteral("20"), QStringLiteral("3"), QStringLiteral("5")}));
}

// The cases run in order and lean on the rows earlier ones stored: a duplicate is refused only
// because its first row is already there. A refused row is undone by its savepoint, so it does not
// disturb the cases after it.
TEST_P(EsquemaInventario, LlavesDeDocumentosKardexEInventarioFisico)
{
    const QString requisicion = QStringLiteral(
        "INSERT INTO INV_CuerpoRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, TES_Tipo, TES_Clave, TOD_Clave, "
        "ALM_Clave, DYD_ClaveDire, DYD_ClaveDepa) VALUES (?, ?, 1, 40001, 'S', 1, 3, ?, 10, 101010)");
    const QString kardex = QStringLiteral(
        "INSERT INTO INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Consecutivo, KAR_Tipo) VALUES (1, 'TOR-1', 1, 3, ?)");
    const QString conteo = QStringLiteral(
        "INSERT INTO INV_CuerpoInventarioFisico (EMP_Clave, CIF_ForClave, CIF_Folio, ALM_Clave) VALUES (?, ?, 7, 1)");
    struct Caso {
        const char* que;
        QString sql;
        QVariantList valores;
        long nativo;
    };
    // The date and the movement kind differ within the refused pairs, which shows that neither
    // belongs to the key: folio 40001 of 10 January collides with that of 8 January in warehouse
    // 1, and number 3 of kind 2 with number 3 of kind 99.
    const Caso casos[] = {
        {"requisición nueva", requisicion, {1, Dia(2024, 1, 8), 1}, 0},
        // Folios are proposed per warehouse: the same folio in another warehouse is another
        // requisition, in the same warehouse a duplicate.
        {"mismo folio en otro almacén", requisicion, {1, Dia(2024, 1, 9), 2}, 0},
        {"mismo folio y almacén", requisicion, {1, Dia(2024, 1, 10), 1}, sql::nativo::kClaveDuplicada},
        // One number per movement of a product in a warehouse.
        {"ajuste de conteo número 3", kardex, {99}, 0},
        {"otro movimiento número 3", kardex, {2}, sql::nativo::kClaveDuplicada},
        // A count folio is unique within a company, whatever its format.
        {"conteo nuevo", conteo, {1, 0}, 0},
        {"mismo folio con otro formato", conteo, {1, 1}, sql::nativo::kClaveDuplicada},
        {"mismo folio en otra empresa", conteo, {2, 0}, 0},
    };
    // EXPECT lets the remaining cases run after a mismatch, and the case's name tells which one it
    // was.
    for (const Caso& c : casos) EXPECT_EQ(Nativo(c.sql, c.valores), c.nativo) << c.que;
}

TEST_P(EsquemaInventario, ValoresPorOmisionQueLeenLasPolizasYElConteo)
{
    // A receipt saved without the journal-entry mark must wait for the daily entry (0); a
    // count line without its cost counts at 0.
    ASSERT_EQ(Nativo(QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio) "
                                    "VALUES (1, 1, 1)")),
              0);
    ASSERT_EQ(Nativo(QStringLiteral("INSERT INTO INV_CuerpoInventarioFisico (EMP_Clave, CIF_Folio, ALM_Clave) "
                                    "VALUES (1, 3, 1)")),
              0);
    ASSERT_EQ(Nativo(QStringLiteral("INSERT INTO INV_DetalleInventarioFisico (EMP_Clave, CIF_Folio, DIF_Consecutivo, "
                                    "PRD_Codigo, DIF_ExiFisica) VALUES (1, 3, 1, 'TOR-1', 8)")),
              0);
    // "0|" is a mark of 0 and an empty status; a Null in either would show as "-". The query has
    // no condition, so it also relies on this receipt being the only one in the table.
    EXPECT_EQ(Filas(QStringLiteral("SELECT CEC_PolizaGenerada, CEC_Estatus FROM INV_CuerpoEntradaCompra"),
                    {QStringLiteral("CEC_PolizaGenerada"), QStringLiteral("CEC_Estatus")}),
              QStringList({QStringLiteral("0|")}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT CIF_ForClave, DIF_Costo FROM INV_DetalleInventarioFisico"),
                    {QStringLiteral("CIF_ForClave"), QStringLiteral("DIF_Costo")}),
              QStringList({QStringLiteral("0|0")}));
    // Without its cost the line is refused rather than stored with a Null.
    EXPECT_EQ(Nativo(QStringLiteral("INSERT INTO INV_DetalleInventarioFisico (EMP_Clave, CIF_Folio, DIF_Consecutivo, "
                                    "PRD_Codigo, DIF_Costo) VALUES (1, 3, 2, 'TOR-1', NULL)")),
              sql::nativo::kNuloNoPermitido);
}

// TEST_P bodies run only for an instantiated suite; without this line none of the tests above
// would run.
PROVEXA_INSTANCIA_MOTORES(EsquemaInventario);
