#pragma once
// The requisition company (base_requisiciones.h) for the requisition returns: a return driven
// as its window drives it, processed requisitions written straight into their tables, and the
// stored returns read back.

#include "base_requisiciones.h"
#include "core/clave_supervisor.h"
#include "core/codigo_segmentado.h"
#include "core/moneda_bd.h"
#include "core/textos_moneda.h"
#include "inventory/devoluciones/documento_devrq.h"
#include "inventory/receipts/totales_entrada.h"

namespace provexa::pruebas {

class PruebaDevRq : public PruebaRequisiciones {
protected:
    void SetUp() override
    {
        PruebaRequisiciones::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        gFechaProceso = QDate(2026, 3, 1);
        Parametros().EMP_SegmentoProducto = QStringLiteral("XX");
        int segmentos = 0;
        DivideSegmentos(Parametros().EMP_SegmentoProducto, gSegmentosProducto, segmentos);
    }
    void TearDown() override
    {
        InstalaDialogosSupervisor({}, {});
        PruebaRequisiciones::TearDown();
    }

    static inline const QDate kHoyDevRq = QDate(2026, 3, 15);

    // A processed requisition of warehouse 1: A1 10 at 2, B2 5 at 3, C3 4 at 1.5.
    void RequisicionDevRq(int folio = 5, int almacen = 1)
    {
        Requisicion(folio, almacen, QDate(2026, 3, 2), "A",
                    {{"A1", "10", "2", "20"}, {"B2", "5", "3", "15"}, {"C3", "4", "1.5", "6"}});
    }

    std::unique_ptr<devrq::DocumentoDevRq> AbreDevRq(const devrq::DisenoDevRq& diseno = devrq::DisenaDevRq(false, {}, {}, false),
                                                     sql::ConexionRef c = {})
    {
        ContextoSesion ctx(c ? c : con, {}, int(gEmpClave), gUsuarioID);
        auto d = std::make_unique<devrq::DocumentoDevRq>(ctx, diseno);
        d->hoy = kHoyDevRq;
        EXPECT_TRUE(d->Prepara());
        EXPECT_TRUE(d->Activa(ctx));
        return d;
    }

    // ALTA, the movement type (entry 1 updates the cost, so no stock row is needed) and the
    // requisition accepted; then the grid takes the focus.
    static void EncabezadoDevRq(devrq::DocumentoDevRq& d, int requisicion, int tipo = 1)
    {
        using devrq::CampoDevRq;
        d.Alta();
        ASSERT_TRUE(d.ValidaCampo(CampoDevRq::Tipo, tipo));
        d.Modificado(CampoDevRq::Tipo, tipo);
        ASSERT_TRUE(d.ValidaCampo(CampoDevRq::Requisicion, requisicion));
        d.Modificado(CampoDevRq::Requisicion, requisicion);
        ASSERT_FALSE(d.EntraRejilla());
    }

    // The user types a product into a line, then its quantity (when given), and leaves the line
    // downwards; false when the product or the quantity was refused.
    static bool LineaDevRq(devrq::DocumentoDevRq& d, int fila, const QString& codigo, const QString& cantidad = {})
    {
        d.datos.PonCursor(fila, devrq::col::kProducto);
        if (!d.datos.EscribeEnCelda(codigo)) return false;
        if (!cantidad.isNull()) {
            if (!d.datos.MueveA(fila, d.diseno.colCantidad)) return false;
            d.datos.PonTextoEditor(cantidad);
        }
        return d.datos.MueveA(fila + 1, devrq::col::kProducto);
    }

    // Stored returns: folio, requisition, warehouse, status.
    QStringList CuerposDevRq()
    {
        return Filas(QStringLiteral("SELECT CRQ_Folio, CRQ_FolioREQ, ALM_Clave, TOD_Clave, CRQ_Estatus FROM "
                                    "INV_CuerpoDEVRequisicion ORDER BY CRQ_Folio"));
    }
    // Stored lines: order, product, quantity, cost, amount, sub-accounts, account, cost centre,
    // warehouse.
    QStringList LineasGuardadasDevRq(int folio)
    {
        QStringList r;
        const auto rs = con->Ejecuta(
            QStringLiteral("SELECT DRQ_Consecutivo, PRD_Codigo, DRQ_Cantidad, DRQ_Costo, DRQ_Importe, DRQ_SubCta, "
                           "DRQ_SSubCta, DRQ_SSSubCta, DRQ_Cuenta, DRQ_CCosto, ALM_Clave FROM INV_DetalleDEVRequisicion "
                           "WHERE CRQ_Folio = ? ORDER BY DRQ_Consecutivo"),
            {folio});
        if (!rs) return {QStringLiteral("<error>")};
        for (; !rs->EOF_(); rs->MoveNext()) {
            QStringList c;
            for (int i = 0; i < 11; ++i) {
                const QVariant x = rs->Campo(i);
                c << ((i >= 2 && i <= 7) ? TextoCeldaNumero(LeeMoneda(x)) : NuloATexto(x).trimmed());
            }
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
};

}  // namespace provexa::pruebas
