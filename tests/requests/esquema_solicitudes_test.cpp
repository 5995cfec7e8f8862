// The request tables as their forms use them: a request saved and read back by the document
// engine, the references that keep a product named by a request line, the purchasing staff
// keyed by key and kind, and the order in which a concentrate is removed.

#include "core/cuerpo_detalle.h"
#include "requests/base_compras.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Checks the keys and references of the request tables by using them as the forms do. The first
// test goes through cCuerpoDetalle, which saves a header and its lines as one document and finds
// them again. The others send statements with EjecutaCambio, which returns the number of rows
// changed, or -1 when the engine refuses; Nativo then tells a broken reference from a duplicate
// key. Parent rows have to be inserted before the lines that name them and deleted after them.
class EsquemaSolicitudes : public PruebaCompras {};

}  // namespace

TEST_P(EsquemaSolicitudes, UnaSolicitudSeGuardaYSeLeeConSusLineasPorElMotorDeDocumentos)
{
    cCuerpoDetalle doc;
    // The table names go in before INICIALIZA, which receives nothing but the connection. The
    // names of the folio and line number fields are set after it, in the same order for the
    // reading document below.
    doc.TablaCuerpo = QStringLiteral("COM_SolicMaterialC");
    doc.TablaDetalle = QStringLiteral("COM_SolicMaterialD");
    ASSERT_TRUE(doc.INICIALIZA(con));
    doc.CampoFOLIOCuerpo = QStringLiteral("SMSC_Consecutivo");
    doc.CampoORDENDetalle = QStringLiteral("SMSD_Renglon");

    // A folio past 16 bits, a direct charge (negative delivery key) and the longest observations.
    const QString observaciones = QString(999, QLatin1Char('o')) + QLatin1Char('.');
    doc.Restaura();
    doc.Campo(QStringLiteral("SMSC_Consecutivo"))->ValorActual = 40001;
    doc.Campo(QStringLiteral("SMSC_FechaSolMA"))->ValorActual = QDate(2019, 5, 2);
    doc.Campo(QStringLiteral("SMSC_ParaUsoEn"))->ValorActual = -1;
    doc.Campo(QStringLiteral("SMSC_Observaciones"))->ValorActual = observaciones;
    doc.Campo(QStringLiteral("SMSC_Situacion"))->ValorActual = 1;
    // Grid rows 1 and 3: the skipped row leaves a gap in the line numbers.
    for (const int r : {1, 3}) {
        const QString k = QStringLiteral("Row%1").arg(r);
        doc.AgregaDetalle(k);
        doc.SetCampoDetalle(k, QStringLiteral("SMSD_Renglon"), r);
        doc.SetCampoDetalle(k, QStringLiteral("SMSC_FechaSolMA"), QDate(2019, 5, 2));
        doc.SetCampoDetalle(k, QStringLiteral("PRD_Codigo"), r == 1 ? QStringLiteral("P-001") : QStringLiteral("P-002"));
        // Given as text and read back below as the number 2.5, so the decimal part must survive
        // the conversion.
        doc.SetCampoDetalle(k, QStringLiteral("SMSD_Cantidad"), QStringLiteral("2.5"));
        doc.SetCampoDetalle(k, QStringLiteral("SMSD_Estatus"), QStringLiteral("X"));
    }
    ASSERT_TRUE(doc.ActualizaDocumento()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(dialogos.mostrados.empty());

    // A second document, so that what is compared comes from the tables and not from the values
    // still held by the first.
    cCuerpoDetalle leido;
    leido.TablaCuerpo = QStringLiteral("COM_SolicMaterialC");
    leido.TablaDetalle = QStringLiteral("COM_SolicMaterialD");
    ASSERT_TRUE(leido.INICIALIZA(con));
    leido.CampoFOLIOCuerpo = QStringLiteral("SMSC_Consecutivo");
    leido.CampoORDENDetalle = QStringLiteral("SMSD_Renglon");
    ASSERT_TRUE(leido.Buscar(CondicionSQL(QStringLiteral("SMSC_Consecutivo = ?"), {40001})));
    EXPECT_EQ(leido.Campo(QStringLiteral("SMSC_ParaUsoEn"))->ValorActual.toInt(), -1);
    EXPECT_EQ(leido.Campo(QStringLiteral("SMSC_Observaciones"))->ValorActual.toString(), observaciones);
    ASSERT_EQ(leido.CountDetalle(), 2);
    // Loaded lines are found by line number and not by position. The second of the two is ROW3,
    // and there is no ROW2.
    EXPECT_EQ(leido.GetCampoDetalle(QStringLiteral("ROW3"), QStringLiteral("PRD_Codigo"))->ValorActual.toString(),
              QStringLiteral("P-002"));
    EXPECT_DOUBLE_EQ(leido.GetCampoDetalle(QStringLiteral("ROW1"), QStringLiteral("SMSD_Cantidad"))->ValorActual.toDouble(), 2.5);
    // The readers that join the lines on folio and capture date find both.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialD D INNER JOIN COM_SolicMaterialC C "
                                   "ON C.SMSC_Consecutivo = D.SMSC_Consecutivo AND C.SMSC_FechaSolMA = D.SMSC_FechaSolMA "
                                   "WHERE C.SMSC_ParaUsoEn = ?"),
                    {-1})
                  .toInt(),
              2);
}

TEST_P(EsquemaSolicitudes, UnProductoNombradoEnUnaLineaNoSeBorraNiCambiaDeCodigo)
{
    // Each kind of line that names a product by its code.
    struct Caso {
        const char* tabla;
        QString insertaLinea;  // one "?" for the product code
    };
    Solicitud(7);
    Inserta(QStringLiteral("INV_SolicitudAlmacen"), {{QStringLiteral("SOL_Folio"), 7}});
    const std::vector<Caso> casos = {
        {"COM_SolicMaterialD",
         QStringLiteral("INSERT INTO COM_SolicMaterialD (SMSC_Consecutivo, SMSD_Renglon, PRD_Codigo) VALUES (7, 2, ?)")},
        {"COM_SolicMaterialDxMetas",
         QStringLiteral("INSERT INTO COM_SolicMaterialDxMetas (SMSC_Consecutivo, SMSD_Renglon, PRD_Codigo, SMSD_Meta, "
                        "SMSD_Actividad) VALUES (7, 2, ?, 1, 1)")},
        {"INV_SolicitudAlmacenDet",
         QStringLiteral("INSERT INTO INV_SolicitudAlmacenDet (SAD_Folio, SAD_Renglon, SAD_Producto) VALUES (7, 1, ?)")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla);
        // A code that is not in the product table is refused at once, so a line cannot name a
        // product that does not exist.
        EXPECT_EQ(con->EjecutaCambio(c.insertaLinea, {QStringLiteral("P-404")}), -1);
        EXPECT_EQ(Nativo(), sql::nativo::kConflictoReferencia) << UltimoError().toStdString();
        ASSERT_EQ(con->EjecutaCambio(c.insertaLinea, {QStringLiteral("P-002")}), 1) << UltimoError().toStdString();
        EXPECT_EQ(con->EjecutaCambio(QStringLiteral("DELETE FROM GEN_Producto WHERE PRD_Codigo = ?"), {QStringLiteral("P-002")}), -1);
        EXPECT_EQ(Nativo(), sql::nativo::kConflictoReferencia) << UltimoError().toStdString();
        // The rename is refused rather than passed on to the lines. With a cascading reference it
        // would return 1 and the line would change its code to P-003.
        EXPECT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE GEN_Producto SET PRD_Codigo = ? WHERE PRD_Codigo = ?"),
                                     {QStringLiteral("P-003"), QStringLiteral("P-002")}),
                  -1);
        EXPECT_EQ(Nativo(), sql::nativo::kConflictoReferencia) << UltimoError().toStdString();
        // The line is removed before the next table's turn. Left in place, it would go on blocking
        // P-002, and the refusals of the next round would prove nothing about their own table. The
        // store table has its own name for the product column.
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("DELETE FROM ") + QLatin1String(c.tabla) +
                                     QStringLiteral(" WHERE ") +
                                     (QLatin1String(c.tabla) == QLatin1String("INV_SolicitudAlmacenDet")
                                          ? QStringLiteral("SAD_Producto = ?")
                                          : QStringLiteral("PRD_Codigo = ?")),
                                     {QStringLiteral("P-002")}),
                  1);
    }
    // Once no line names it, the product may go.
    EXPECT_EQ(con->EjecutaCambio(QStringLiteral("DELETE FROM GEN_Producto WHERE PRD_Codigo = ?"), {QStringLiteral("P-002")}), 1)
        << UltimoError().toStdString();
}

TEST_P(EsquemaSolicitudes, ElPersonalDeComprasSeDistinguePorClaveYTipo)
{
    // Key 5 attends requests and, under the same key, authorises comparison tables.
    Inserta(QStringLiteral("COM_PersonalCOMPRAS"),
            {{QStringLiteral("PCO_Clave"), 5}, {QStringLiteral("PCO_Tipo"), 1}, {QStringLiteral("PCO_Nombre"), QStringLiteral("ANA RUIZ")}});
    Inserta(QStringLiteral("COM_PersonalCOMPRAS"),
            {{QStringLiteral("PCO_Clave"), 5}, {QStringLiteral("PCO_Tipo"), 2}, {QStringLiteral("PCO_Nombre"), QStringLiteral("LUIS PAZ")}});
    // Repeats key 5 with kind 1 under another name. It is the pair that must be unique: the two
    // rows above share the key and were both accepted.
    EXPECT_FALSE(IntentaInsertar(QStringLiteral("COM_PersonalCOMPRAS"),
                                 {{QStringLiteral("PCO_Clave"), 5}, {QStringLiteral("PCO_Tipo"), 1},
                                  {QStringLiteral("PCO_Nombre"), QStringLiteral("OTRA")}}));
    EXPECT_EQ(Nativo(), sql::nativo::kClaveDuplicada) << UltimoError().toStdString();
    // A look-up has to give both parts, because key 5 alone matches ANA RUIZ and LUIS PAZ.
    EXPECT_EQ(Valor(QStringLiteral("SELECT PCO_Nombre FROM COM_PersonalCOMPRAS WHERE PCO_Clave = ? AND PCO_Tipo = ?"), {5, 2})
                  .toString(),
              QStringLiteral("LUIS PAZ"));
}

TEST_P(EsquemaSolicitudes, UnConcentradoSeQuitaBorrandoSusLineasYLuegoSuEncabezado)
{
    Solicitud(12);
    Solicitud(13, QStringLiteral("P-002"));
    // Marks request 12 as gathered into concentrate 13, which is the one removed below.
    Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_Concentrado = 1, SMSC_FolioConcentra = 13 "
                           "WHERE SMSC_Consecutivo = 12"));
    // The header goes only after its lines.
    EXPECT_EQ(con->EjecutaCambio(QStringLiteral("DELETE FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = ?"), {13}), -1);
    EXPECT_EQ(Nativo(), sql::nativo::kConflictoReferencia) << UltimoError().toStdString();
    EXPECT_EQ(con->EjecutaCambio(QStringLiteral("DELETE FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = ?"), {13}), 1);
    EXPECT_EQ(con->EjecutaCambio(QStringLiteral("DELETE FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = ?"), {13}), 1);
    // The mark on request 12 is no reference the engine guards: header 13 was deleted while 12
    // still pointed at it. Whoever removes a concentrate must therefore release its requests too,
    // or they stay marked with a folio that is gone. One row changes, that of request 12.
    EXPECT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_Concentrado = 0, "
                                                "SMSC_FolioConcentra = 0 WHERE SMSC_FolioConcentra = ?"),
                                 {13}),
              1);
    // Two requests brought one line each and the concentrate's was deleted, so the line of request
    // 12 is the one that remains.
    EXPECT_EQ(Filas(QStringLiteral("COM_SolicMaterialD")), 1);
}

PROVEXA_INSTANCIA_MOTORES(EsquemaSolicitudes);
