// The requisition's lines in the document engine: removing or inserting a line renumbers the
// requisition's own position column, and the positions survive a save and a reload.

#include "inventory/base_requisiciones.h"
#include "inventory/requisitions/documento_requisicion.h"

namespace provexa::pruebas {
namespace {

using namespace requisiciones;

class RenglonesRq : public PruebaRequisiciones {};

TEST_P(RenglonesRq, BorrarElSegundoDeTresRenumeraAlGuardarYRecargar)
{
    Requisicion(5, 1, QDate(2026, 11, 20), "", {{"A1", "1", "10", "10"}, {"B2", "2", "5", "10"}, {"C3", "3", "1", "3"}});
    cCuerpoDetalle doc;
    ASSERT_TRUE(PreparaDocumento(doc, con));
    const CondicionSQL cual(QStringLiteral("EMP_Clave = 1 AND FOR_Clave = 1 AND CRQ_Folio = 5 AND ALM_Clave = 1"));
    ASSERT_TRUE(doc.Buscar(cual));
    ASSERT_EQ(doc.CountDetalle(), 3);
    doc.EliminaDetalle(QStringLiteral("Row1"), 1);
    EXPECT_EQ(doc.GetCampoDetalle(QStringLiteral("Row1"), QStringLiteral("PRD_Codigo"))->ValorActual.toString().trimmed(),
              QStringLiteral("C3"));
    EXPECT_EQ(doc.GetCampoDetalle(QStringLiteral("Row1"), QStringLiteral("DRQ_Consecutivo"))->ValorActual.toInt(), 1);
    ASSERT_TRUE(doc.ActualizaDocumento());
    EXPECT_EQ(Filas(QStringLiteral("SELECT DRQ_Consecutivo, PRD_Codigo FROM INV_DetalleRequisicion ORDER BY "
                                   "DRQ_Consecutivo")),
              (QStringList{QStringLiteral("0|A1"), QStringLiteral("1|C3")}));

    // Inserting before the second line pushes the later one to position 2.
    cCuerpoDetalle otra;
    ASSERT_TRUE(PreparaDocumento(otra, con));
    ASSERT_TRUE(otra.Buscar(cual));
    otra.InsertaDetalle(QStringLiteral("Row1"), 1);
    EXPECT_EQ(otra.GetCampoDetalle(QStringLiteral("Row2"), QStringLiteral("DRQ_Consecutivo"))->ValorActual.toInt(), 2);
    EXPECT_EQ(otra.GetCampoDetalle(QStringLiteral("Row2"), QStringLiteral("PRD_Codigo"))->ValorActual.toString().trimmed(),
              QStringLiteral("C3"));
}

PROVEXA_INSTANCIA_MOTORES(RenglonesRq);

}  // namespace
}  // namespace provexa::pruebas
