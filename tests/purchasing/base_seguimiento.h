/*
 * Stores a small set of orders, each differing in one thing that a follow-up window may look at:
 * its warehouse, its lines, its quantity or its status. SetUp writes the warehouses and then each
 * order as a header followed by its lines, through two helpers that tests can also call for orders
 * of their own. The folio constants are the link between the rows and the tests, so a changed
 * order has to keep the trait its constant stands for. FechaLiberacionGuardada reads the stored
 * release date back by folio.
 */
#pragma once
// Issued orders for the follow-up windows: one of each kind the folio check tells apart, in
// warehouses 1 ("ALMACEN GENERAL") and -3 (a direct charge the catalogue holds).

#include "core/cuerpo_detalle.h"
#include "purchasing/forms/marco_seguimiento_oc.h"
#include "requests/base_compras.h"

namespace provexa::pruebas {

constexpr int kOrden = 10;
constexpr int kOrdenSinAlmacen = 11;
constexpr int kOrdenSinLineas = 12;
constexpr int kOrdenCantidadCero = 13;
constexpr int kOrdenCancelada = 14;
constexpr int kOrdenCargoDirecto = 15;
// One date for all the headers, so a test can compare against it without reading the order.
inline const QDate kFechaOrdenSeguimiento(2026, 3, 10);

class PruebaSeguimiento : public PruebaCompras {
protected:
    void SetUp() override
    {
        PruebaCompras::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const auto& [clave, nombre] : {std::pair{1, "ALMACEN GENERAL"}, std::pair{-3, "CARGO DIRECTO"}})
            Inserta(QStringLiteral("INV_Almacen"),
                    {{QStringLiteral("ALM_Clave"), clave}, {QStringLiteral("ALM_Nombre"), QString::fromLatin1(nombre)}});
        // The amounts add up to 31.00 and the taxes to 4.96, so this order totals 35.96. The taxes
        // are 16 % kept to four decimals: 10.01 x 0.16 = 1.6016.
        OrdenSeguimiento(kOrden, 1);
        LineaSeguimiento(kOrden, 1, "P-001", "1", "10.01", "1.6016");
        LineaSeguimiento(kOrden, 2, "P-002", "1", "20.99", "3.3584");
        // Warehouse 9 is not among the rows inserted above, which is what sets this order apart.
        OrdenSeguimiento(kOrdenSinAlmacen, 9);
        LineaSeguimiento(kOrdenSinAlmacen, 1, "P-001", "1", "5", "0");
        // No LineaSeguimiento call follows for this folio on purpose.
        OrdenSeguimiento(kOrdenSinLineas, 1);
        OrdenSeguimiento(kOrdenCantidadCero, 1);
        // The line exists but its quantity is 0, so its amount is 0 too, unlike an order with no
        // lines at all.
        LineaSeguimiento(kOrdenCantidadCero, 1, "P-001", "0", "5", "0");
        OrdenSeguimiento(kOrdenCancelada, 1, "C");
        LineaSeguimiento(kOrdenCancelada, 1, "P-001", "2", "5", "0");
        OrdenSeguimiento(kOrdenCargoDirecto, -3);
        LineaSeguimiento(kOrdenCargoDirecto, 1, "P-002", "4", "2.5", "0");
    }

    void OrdenSeguimiento(int folio, int almacen, const char* estatus = "")
    {
        Inserta(QStringLiteral("COM_OrdenCOMPRA"), {{QStringLiteral("SMSC_FolioORC"), folio},
                                                     {QStringLiteral("PRO_Clave"), 1},
                                                     {QStringLiteral("ORDC_EntregarEN"), almacen},
                                                     {QStringLiteral("ORDC_TipoORDEN"), 2},
                                                     {QStringLiteral("SMSC_ConsecCOM"), 57},
                                                     {QStringLiteral("SCOC_Grupo"), 1},
                                                     {QStringLiteral("SCOC_Numero"), 2},
                                                     {QStringLiteral("ORDC_FechaELAB"), kFechaOrdenSeguimiento},
                                                     {QStringLiteral("ORDC_EstatusC"), QString::fromLatin1(estatus)}});
    }
    void LineaSeguimiento(int folio, int renglon, const char* producto, const char* cantidad, const char* precio,
                          const char* impuesto)
    {
        // The amount is quantity times price, as in 4 x 2.5 = 10; the tax is not derived and must
        // be given for the whole line. QString::number keeps six significant digits by default,
        // enough for the amounts used here.
        Inserta(QStringLiteral("COM_OrdenCOMPRAD"), {{QStringLiteral("SMSC_FolioORC"), folio},
                                                      {QStringLiteral("ORDC_Renglon"), renglon},
                                                      {QStringLiteral("PRD_Codigo"), QString::fromLatin1(producto)},
                                                      {QStringLiteral("ORDC_Cantidad"), QString::fromLatin1(cantidad)},
                                                      {QStringLiteral("ORDC_PrecioUNITARIO"), QString::fromLatin1(precio)},
                                                      {QStringLiteral("ORDC_Importe"), QString::number(
                                                           QString::fromLatin1(cantidad).toDouble() *
                                                           QString::fromLatin1(precio).toDouble())},
                                                      {QStringLiteral("ORDC_Impuesto"), QString::fromLatin1(impuesto)}});
    }
    QDate FechaLiberacionGuardada(int folio)
    {
        return NuloAFecha(Valor(QStringLiteral("SELECT COM_FechaLIBERACION FROM COM_LiberacionORDENCOMPRA WHERE SMSC_FolioORC = ?"),
                                {folio}));
    }
};

}  // namespace provexa::pruebas
