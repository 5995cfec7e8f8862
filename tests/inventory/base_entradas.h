/*
 * Adds purchase-receipt data to the stock fixture it inherits. SetUp lets the base build the
 * catalogue, then sets the tax rate, the two suppliers, the product code mask and the user's
 * warehouse, so it relies on rows the base has already inserted. Entrada writes header and lines
 * straight into the tables and posts nothing to stock; a test that needs movements has to run the
 * engine itself.
 */
#pragma once
// A company for the purchase-receipt tests: the stock engine's products (A1, B2, C3, all of
// tax type 1 at 16 %), warehouses 1 and 2, a national supplier (101) and a foreign one (102), and
// receipts written as a save leaves them.

#include "core/codigo_segmentado.h"
#include "core/parametros.h"
#include "inventory/receipts/entrada_compra.h"
#include "inventory/base_kardex.h"

namespace provexa::pruebas {

// Figures are texts bound as they stand, and subtotal is not worked out from cantidad and costo,
// so the caller keeps the three consistent.
struct LineaEntradaPrueba {
    const char* producto;
    const char* cantidad;
    const char* costo;
    const char* subtotal;
    const char* porIva = "16";
};

class PruebaEntradas : public PruebaKardex {
protected:
    static constexpr int kNacional = 101;
    static constexpr int kExtranjero = 102;

    void SetUp() override
    {
        PruebaKardex::SetUp();
        // A failed ASSERT in the base only returns from the base, so this check keeps the inserts
        // below from running on a half-built company.
        if (IsSkipped() || HasFatalFailure()) return;
        Ejecuta(QStringLiteral(
            "UPDATE GEN_TipoImpuesto SET TII_Porcentaje = 16 WHERE TII_Clave = 1;"
            "INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre, PRO_TipoProveedor) VALUES (101, 'ACEROS DEL NORTE', 1);"
            "INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre, PRO_TipoProveedor) VALUES (102, 'IMPORTADORA SUR', 3)"));
        Parametros().EMP_SegmentoProducto = QStringLiteral("XX");
        int cuenta = 0;
        DivideSegmentos(Parametros().EMP_SegmentoProducto, gSegmentosProducto, cuenta);
        // A user bound to no warehouse, whatever an earlier test left.
        gAlmacenUsuario = 0;
    }

    // A stored receipt of company `empresa` and format `formato`.
    void Entrada(int folio, const char* estatus = "", int proveedor = kNacional,
                 const std::vector<LineaEntradaPrueba>& lineas = {}, int empresa = 1, int formato = 1)
    {
        // The order number and the reference follow the folio: folio 5 gets order 705 and FAC-5.
        // No order row is written for it.
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, "
                                                    "CEC_Folio, CEC_Fecha, COC_Folio, PRO_Clave, CEC_Estatus, "
                                                    "CEC_Referencia) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                     {empresa, formato, folio, QDate(2026, 11, 3), 700 + folio, proveedor,
                                      QString::fromLatin1(estatus), QStringLiteral("FAC-%1").arg(folio)}),
                  1);
        int i = 0;
        for (const LineaEntradaPrueba& l : lineas) {
            // The quantity is bound twice, as quantity and as balance, so a line of 10 is stored
            // with a balance of 10. Line numbers start at 0.
            ASSERT_EQ(
                con->EjecutaCambio(
                    QStringLiteral("INSERT INTO INV_DetalleEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, "
                                   "CEC_Fecha, DEC_Consecutivo, PRD_Codigo, DEC_Cantidad, DEC_CostoUnitario, "
                                   "DEC_Subtotal, DEC_PorImpuesto1, DEC_ClaveImpuesto1, DEC_CantSaldo, ALM_Clave) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 1)"),
                    {empresa, formato, folio, QDate(2026, 11, 3), i++, QString::fromLatin1(l.producto),
                     QString::fromLatin1(l.cantidad), QString::fromLatin1(l.costo), QString::fromLatin1(l.subtotal),
                     QString::fromLatin1(l.porIva), QString::fromLatin1(l.cantidad)}),
                1);
        }
    }

    int Reservas() { return Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_FolioUtilizado")).toInt(); }
};

}  // namespace provexa::pruebas
