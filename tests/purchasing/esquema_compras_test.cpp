// The quotation, order and energy-order tables as the rest of the program uses them: the
// defaults a new order relies on, every line needing its header, the suppliers that documents
// keep, the order in which the database initialisation empties them, and the document engine
// over quotations and orders.

#include <gtest/gtest.h>

#include "core/cuerpo_detalle.h"
#include "requests/base_compras.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Checks what the purchasing tables enforce and default by themselves, on each engine the suite is
// instantiated for. The tests fill the tables through the fixture's helpers, parents before
// children, then read rows back or try a statement that the foreign keys must refuse. A refusal
// counts only when its native error is the reference conflict, and that error is read straight
// after the failing statement, before another one runs. The last test writes and reads through
// cCuerpoDetalle instead, which handles a header and its lines as one document.
class EsquemaCompras : public PruebaCompras {};

}  // namespace

// The insert leaves out the release columns, the cancellation date and ORDC_MulSolic, so what is
// read back for them comes from the table's defaults. Changing a default in the schema fails here.
TEST_P(EsquemaCompras, UnaOrdenNuevaNaceSinLiberarNiCancelarSinQueLaGeneracionLoEscriba)
{
    // The columns the generation writes, and no other.
    Ejecuta(QStringLiteral(
        "INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, ORDC_FechaELAB, ORDC_HoraELAB, DYD_ClaveDire, DYD_ClaveDepa, "
        "SDD_ClaveSubDire, SMSC_Tipo1SolMA, SMSC_Tipo2SolMA, ORDC_TipoORDEN, ORDC_EntregarEN, SMSC_ConsecCOM, "
        "SCOC_Grupo, SCOC_Numero, SMSC_Consecutivo, PRO_Clave, ORDC_FormaPago, TIM_Clave, ORDC_EstatusC, "
        "ORDC_SinValidarPpto) VALUES (70000, '2019-06-03 00:00:00', '2019-06-03 10:15:00', 3, 301, 0, 1, 2, 1, "
        "-1, 57, 2, 1, 40001, 1, 'CONTADO', 1, '', 1)"));
    const auto rs = con->Ejecuta(QStringLiteral("SELECT ORDC_FechaLib, ORDC_HoraLib, ORDC_Liberada, ORDC_FechaCan, "
                                                "ORDC_MulSolic, ORDC_EstatusC FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = ?"),
                                 {70000});
    ASSERT_TRUE(rs && !rs->EOF_());
    // An order not yet released carries 1900-01-01 at midnight rather than a null, so a plain
    // equality finds it. The count at the end of the test depends on this same value.
    EXPECT_EQ(rs->Campo(0).toDateTime(), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    EXPECT_EQ(rs->Campo(1).toDateTime(), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    EXPECT_EQ(rs->Campo(2).toInt(), 0);
    // The cancellation date follows the other convention: it stays null until there is one.
    EXPECT_TRUE(rs->Campo(3).isNull());
    EXPECT_EQ(rs->Campo(4).toInt(), 0);
    // The insert wrote an empty status, but toString gives empty text for a null as well. The
    // count below tells them apart: with a null, ORDC_EstatusC <> 'C' is not true in SQL and the
    // order would not be counted.
    EXPECT_EQ(rs->Campo(5).toString(), QString());
    // The follow-up reports find it among the orders not released and not cancelled.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenCOMPRA WHERE ORDC_FechaLib = ? AND ORDC_EstatusC <> 'C'"),
                    {QDate(1900, 1, 1)})
                  .toInt(),
              1);
}

// Each case inserts a row that points at document 99, which the test never creates. The last one
// goes a level up: there the quotation header itself is refused for want of its request.
TEST_P(EsquemaCompras, CadaRenglonPideSuDocumento)
{
    // Lines, extra data, payment terms and paid marks of a header that does not exist.
    const std::vector<std::pair<QString, Valores>> casos = {
        {QStringLiteral("COM_SolicMaterialD"),
         {{QStringLiteral("SMSC_Consecutivo"), 99}, {QStringLiteral("SMSD_Renglon"), 1}, {QStringLiteral("PRD_Codigo"), QStringLiteral("P-001")}}},
        {QStringLiteral("INV_SolicitudAlmacenDet"),
         {{QStringLiteral("SAD_Folio"), 99}, {QStringLiteral("SAD_Renglon"), 1}, {QStringLiteral("SAD_Producto"), QStringLiteral("P-001")}}},
        {QStringLiteral("COM_SolicCOTD"),
         {{QStringLiteral("SMSC_ConsecCOM"), 99}, {QStringLiteral("SCOC_Grupo"), 1}, {QStringLiteral("SCOC_Numero"), 1},
          {QStringLiteral("SCOC_Renglon"), 1}, {QStringLiteral("PRD_Codigo"), QStringLiteral("P-001")}}},
        {QStringLiteral("COM_FormaPagoCotizacion"),
         {{QStringLiteral("SMSC_ConsecCOM"), 99}, {QStringLiteral("SCOC_Grupo"), 1}, {QStringLiteral("SCOC_Numero"), 1},
          {QStringLiteral("PAG_Consecutivo"), 1}}},
        {QStringLiteral("COM_OrdenCOMPRAD"),
         {{QStringLiteral("SMSC_FolioORC"), 99}, {QStringLiteral("ORDC_Renglon"), 1}, {QStringLiteral("PRD_Codigo"), QStringLiteral("P-001")}}},
        {QStringLiteral("COM_OrdenCompra_Datos"), {{QStringLiteral("SMSC_FolioORC"), 99}}},
        {QStringLiteral("COM_OrdenCompraPagada"), {{QStringLiteral("PAG_FolioOC"), 99}, {QStringLiteral("PAG_Consecutivo"), 1}}},
        {QStringLiteral("COM_OrdenEnergeticosDet"),
         {{QStringLiteral("OED_Folio"), 99}, {QStringLiteral("OED_Renglon"), 1}, {QStringLiteral("OED_Producto"), QStringLiteral("P-001")}}},
        // A quotation names the request it comes from.
        {QStringLiteral("COM_SolicCOTC"),
         {{QStringLiteral("SMSC_ConsecCOM"), 99}, {QStringLiteral("SCOC_Grupo"), 1}, {QStringLiteral("SCOC_Numero"), 1},
          {QStringLiteral("PRO_Clave"), 1}, {QStringLiteral("SMSC_Consecutivo"), 99}}},
    };
    for (const auto& [tabla, valores] : casos) {
        SCOPED_TRACE(tabla.toStdString());
        EXPECT_FALSE(IntentaInsertar(tabla, valores));
        // A misspelt column or a missing mandatory value would also make the insert fail. Asking
        // for the reference conflict proves that the absent header is what stopped it.
        EXPECT_EQ(Nativo(), sql::nativo::kConflictoReferencia) << UltimoError().toStdString();
        // This needs the table to be empty beforehand, so the fixture may not seed rows in the
        // tables listed above.
        EXPECT_EQ(Filas(tabla), 0);
    }
}

// The supplier is tied first by a quotation alone and then by an order alone, so each reference is
// proved separately.
TEST_P(EsquemaCompras, UnProveedorConCotizacionesUOrdenesNoSeBorra)
{
    // The request comes first because a quotation header is refused without it.
    Solicitud(1);
    // Gives the number of rows deleted, or -1 when the engine refuses the statement. A supplier
    // that did not exist would give 0, so -1 cannot be mistaken for a missing row.
    const auto borra = [&](int proveedor) {
        return con->EjecutaCambio(QStringLiteral("DELETE FROM GEN_Proveedor WHERE PRO_Clave = ?"), {proveedor});
    };
    Cotizacion(57, 1, 1);
    EXPECT_EQ(borra(1), -1);
    EXPECT_EQ(Nativo(), sql::nativo::kConflictoReferencia) << UltimoError().toStdString();
    // Lines go before their headers, or the reference between them would stop the second delete.
    // With the quotation gone, the next refusal can only come from the order.
    Ejecuta(QStringLiteral("DELETE FROM COM_SolicCOTD; DELETE FROM COM_SolicCOTC"));
    Orden(70000, 1);
    EXPECT_EQ(borra(1), -1);
    EXPECT_EQ(Nativo(), sql::nativo::kConflictoReferencia) << UltimoError().toStdString();
    // A supplier no quotation or order names may go.
    EXPECT_EQ(borra(2), 1) << UltimoError().toStdString();
}

// Puts at least one row in every table the list below empties, plus rows in four tables it leaves
// alone, and then runs the deletes one by one. A table added to the list needs a row here too.
TEST_P(EsquemaCompras, LaInicializacionVaciaLosDocumentosEnSuOrdenAunqueQuedenRegistrosSinVaciar)
{
    // Solicitud, Cotizacion and Orden must each bring at least one line with their header: nothing
    // else here fills the three line tables, and the loop demands a deleted row from each.
    Solicitud(1);
    Inserta(QStringLiteral("COM_SolicMaterialDxMetas"), {{QStringLiteral("SMSC_Consecutivo"), 1},
                                                         {QStringLiteral("SMSD_Renglon"), 1},
                                                         {QStringLiteral("PRD_Codigo"), QStringLiteral("P-001")}});
    Inserta(QStringLiteral("COM_CuadroASIG"), {{QStringLiteral("SMSC_Consecutivo"), 1}, {QStringLiteral("PRO_Clave"), 1}});
    Inserta(QStringLiteral("COM_FormaPagoCuadroAsignacion"),
            {{QStringLiteral("SMSC_Consecutivo"), 1}, {QStringLiteral("PAG_Consecutivo"), 1}, {QStringLiteral("PAG_FormaPago"), 2}});
    // The quotation belongs to request 1, which is why COM_SolicCOTC has to be emptied before
    // COM_SolicMaterialC.
    Cotizacion(57, 1);
    Inserta(QStringLiteral("COM_FormaPagoCotizacion"), {{QStringLiteral("SMSC_ConsecCOM"), 57},
                                                        {QStringLiteral("SCOC_Grupo"), 1},
                                                        {QStringLiteral("SCOC_Numero"), 1},
                                                        {QStringLiteral("PAG_Consecutivo"), 1}});
    Orden(70000);
    Inserta(QStringLiteral("COM_OrdenCompra_Datos"), {{QStringLiteral("SMSC_FolioORC"), 70000}});
    Inserta(QStringLiteral("COM_OrdenCompraPagada"), {{QStringLiteral("PAG_FolioOC"), 70000},
                                                      {QStringLiteral("PAG_Consecutivo"), 1},
                                                      {QStringLiteral("PAG_Estatus"), QStringLiteral("T")}});
    // Rows the initialisation leaves behind must not stop it.
    Inserta(QStringLiteral("COM_FormaPagoOC"), {{QStringLiteral("SMSC_FolioORC"), 70000}, {QStringLiteral("PAG_Consecutivo"), 1}});
    Inserta(QStringLiteral("COM_OrdenCompraD_DatosCancel"),
            {{QStringLiteral("SMSC_FolioORC"), 70000}, {QStringLiteral("ORDC_Renglon"), 1}});
    Inserta(QStringLiteral("COM_LiberacionORDENCOMPRA"),
            {{QStringLiteral("SMSC_FolioORC"), 70000}, {QStringLiteral("COM_FechaLIBERACION"), QDate(2019, 6, 10)}});
    Inserta(QStringLiteral("COM_OrdenCompraParcialidades"),
            {{QStringLiteral("OCP_Folio"), 70000}, {QStringLiteral("OCP_Parcialidad"), 1}, {QStringLiteral("OCP_Entrada"), 3}});
    Inserta(QStringLiteral("COM_OrdenEnergeticos"), {{QStringLiteral("OEN_Folio"), 4}});
    Inserta(QStringLiteral("COM_OrdenEnergeticosDet"),
            {{QStringLiteral("OED_Folio"), 4}, {QStringLiteral("OED_Renglon"), 1}, {QStringLiteral("OED_Producto"), QStringLiteral("P-002")}});

    // The documents of these areas in the order the initialisation deletes them.
    const QStringList orden = {
        QStringLiteral("COM_OrdenEnergeticosDet"), QStringLiteral("COM_OrdenEnergeticos"),
        QStringLiteral("COM_OrdenCompraPagada"),   QStringLiteral("COM_OrdenCOMPRAD"),
        QStringLiteral("COM_OrdenCompra_Datos"),   QStringLiteral("COM_OrdenCOMPRA"),
        QStringLiteral("COM_SolicCOTD"),           QStringLiteral("COM_FormaPagoCotizacion"),
        QStringLiteral("COM_FormaPagoCuadroAsignacion"), QStringLiteral("COM_SolicCOTC"),
        QStringLiteral("COM_SolicMaterialDxMetas"), QStringLiteral("COM_SolicMaterialD"),
        QStringLiteral("COM_SolicMaterialC"),      QStringLiteral("COM_CuadroASIG"),
    };
    // The order of the list is what is being tested: a header deleted while its lines still stand
    // would be refused and return -1.
    for (const QString& tabla : orden) {
        // At least one row must go. Deleting from an empty table breaks no reference, so a wrong
        // order would pass unnoticed there.
        EXPECT_GE(con->EjecutaCambio(QStringLiteral("DELETE FROM ") + tabla), 1)
            << tabla.toStdString() << ": " << UltimoError().toStdString();
        EXPECT_EQ(Filas(tabla), 0) << tabla.toStdString();
    }
    // These rows still name order 70000, which no longer exists. One row left in each shows that
    // they neither blocked the delete of the order nor were taken away with it.
    for (const char* queda : {"COM_FormaPagoOC", "COM_OrdenCompraD_DatosCancel", "COM_LiberacionORDENCOMPRA",
                              "COM_OrdenCompraParcialidades"})
        EXPECT_EQ(Filas(QLatin1String(queda)), 1) << queda;
}

// The first half saves two documents that share a folio and the second loads one by a condition of
// its own, so both directions of the engine are covered.
TEST_P(EsquemaCompras, ElMotorDeDocumentosGuardaCotizacionesDeUnGrupoYLeeUnaOrdenConSusLineas)
{
    Solicitud(1);
    // Two suppliers of one group of purchasing number 57: the key has three columns.
    for (const int numero : {1, 2}) {
        // A new object for each supplier, so no field or line of the first quotation is carried
        // into the second.
        cCuerpoDetalle cot;
        cot.TablaCuerpo = QStringLiteral("COM_SolicCOTC");
        cot.TablaDetalle = QStringLiteral("COM_SolicCOTD");
        ASSERT_TRUE(cot.INICIALIZA(con));
        // The engine takes a single folio column, while this key has three. Group and number are
        // therefore set by hand, on the header and again on every line.
        cot.CampoFOLIOCuerpo = QStringLiteral("SMSC_ConsecCOM");
        cot.CampoORDENDetalle = QStringLiteral("SCOC_Renglon");
        cot.Restaura();
        cot.Campo(QStringLiteral("SMSC_ConsecCOM"))->ValorActual = 57;
        cot.Campo(QStringLiteral("SCOC_Grupo"))->ValorActual = 1;
        cot.Campo(QStringLiteral("SCOC_Numero"))->ValorActual = numero;
        cot.Campo(QStringLiteral("PRO_Clave"))->ValorActual = numero;
        cot.Campo(QStringLiteral("SMSC_Consecutivo"))->ValorActual = 1;
        cot.Campo(QStringLiteral("TIM_Clave"))->ValorActual = 1;
        // SMSC_ConsecCOM is not set on the lines, yet the count after the loop finds them under
        // 57: the engine hands the header's folio down to them.
        for (const int r : {1, 2}) {
            const QString k = QStringLiteral("ROW%1").arg(r);
            cot.AgregaDetalle(k);
            cot.SetCampoDetalle(k, QStringLiteral("SCOC_Grupo"), 1);
            cot.SetCampoDetalle(k, QStringLiteral("SCOC_Numero"), numero);
            cot.SetCampoDetalle(k, QStringLiteral("SCOC_Renglon"), r);
            cot.SetCampoDetalle(k, QStringLiteral("PRD_Codigo"), r == 1 ? QStringLiteral("P-001") : QStringLiteral("P-002"));
            cot.SetCampoDetalle(k, QStringLiteral("SCOC_Cantidad"), 4);
        }
        ASSERT_TRUE(cot.ActualizaDocumento()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    }
    // Both headers have folio 57 and group 1. Two rows show that saving number 2 did not overwrite
    // number 1.
    EXPECT_EQ(Filas(QStringLiteral("COM_SolicCOTC")), 2);
    // Four lines were saved in all, and the filter on number 2 must leave its own two.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicCOTD WHERE SMSC_ConsecCOM = ? AND SCOC_Numero = ?"), {57, 2})
                  .toInt(),
              2);

    // The follow-up screens load an order by its folio, its lines keyed by line number and
    // described from the product catalogue.
    Orden(70000);
    Inserta(QStringLiteral("COM_OrdenCOMPRAD"), {{QStringLiteral("SMSC_FolioORC"), 70000},
                                                 {QStringLiteral("ORDC_Renglon"), 2},
                                                 {QStringLiteral("PRD_Codigo"), QStringLiteral("P-002")},
                                                 {QStringLiteral("ORDC_Cantidad"), 1}});
    cCuerpoDetalle orden;
    orden.TablaCuerpo = QStringLiteral("COM_OrdenCOMPRA");
    orden.TablaDetalle = QStringLiteral("COM_OrdenCOMPRAD");
    // The link for the lines is declared before INICIALIZA and the one for the header after it,
    // but both stand before Buscar, whose loaded fields carry the descriptions.
    orden.RelacionaFKDetalle(QStringLiteral("PRD_Codigo"), QStringLiteral("PRD_Descripcion"), QStringLiteral("GEN_Producto"));
    ASSERT_TRUE(orden.INICIALIZA(con));
    orden.CampoFOLIOCuerpo = QStringLiteral("SMSC_ConsecCOM");
    orden.CampoORDENDetalle = QStringLiteral("ORDC_Renglon");
    orden.RelacionaFK(QStringLiteral("PRO_Clave"), QStringLiteral("PRO_Nombre"), QStringLiteral("GEN_Proveedor"));
    ASSERT_TRUE(orden.Buscar(CondicionSQL(QStringLiteral("SMSC_FolioORC = ?"), {70000})));
    // Fatal on purpose: the checks below dereference the fields of ROW1 and ROW2, which must
    // exist.
    ASSERT_EQ(orden.CountDetalle(), 2);
    EXPECT_EQ(orden.Campo(QStringLiteral("PRO_Clave"))->Descripcion, QStringLiteral("Papelera del Norte"));
    EXPECT_EQ(orden.GetCampoDetalle(QStringLiteral("ROW2"), QStringLiteral("PRD_Codigo"))->Descripcion, QStringLiteral("Tóner"));
    EXPECT_DOUBLE_EQ(orden.GetCampoDetalle(QStringLiteral("ROW1"), QStringLiteral("ORDC_Cantidad"))->ValorActual.toDouble(), 3);
}

// TEST_P only defines the cases; this line gives them the engines to run on.
PROVEXA_INSTANCIA_MOTORES(EsquemaCompras);
