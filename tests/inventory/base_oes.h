#pragma once
// A company with three products (A1, B2, C3, a two-character code mask), two warehouses, the
// movement types of other entries and exits (entry 1 updates the cost, entry 2 does not, exit
// 1) and the origins 1 and 2, for the tests of the other entries and exits window's rules: a
// document is driven as its window drives it.

#include "base_kardex.h"
#include "core/clave_supervisor.h"
#include "core/codigo_segmentado.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/textos_moneda.h"
#include "inventory/movements/documento_oes.h"
#include "inventory/receipts/totales_entrada.h"

namespace provexa::pruebas {

class PruebaOES : public PruebaKardex {
protected:
    void SetUp() override
    {
        PruebaKardex::SetUp();
        if (IsSkipped()) return;
        Parametros().EMP_SegmentoProducto = QStringLiteral("XX");
        int segmentos = 0;
        DivideSegmentos(Parametros().EMP_SegmentoProducto, gSegmentosProducto, segmentos);
        gAlmacenUsuario = 0;
        gFechaProceso = QDate(2026, 3, 1);
    }
    void TearDown() override
    {
        InstalaDialogosSupervisor({}, {});
        PruebaKardex::TearDown();
    }

    static inline const QDate kHoyOES = QDate(2026, 3, 15);

    // A window's document on a connection (another workstation when given), opened.
    std::unique_ptr<oes::DocumentoOES> AbreOES(sql::ConexionRef c = {})
    {
        ContextoSesion ctx(c ? c : con, {}, int(gEmpClave), gUsuarioID);
        auto d = std::make_unique<oes::DocumentoOES>(ctx);
        d->hoy = kHoyOES;
        EXPECT_TRUE(d->Prepara());
        EXPECT_TRUE(d->Activa(ctx));
        return d;
    }

    // ALTA and the header typed: kind, movement type, origin or destination, warehouse; then the
    // grid takes the focus.
    static void EncabezadoOES(oes::DocumentoOES& d, bool entrada, int tipo, int origen, int almacen)
    {
        using oes::CampoOES;
        d.Alta();
        d.EligeTipo(entrada);
        for (auto [campo, valor] : {std::pair{CampoOES::Tipo, tipo}, std::pair{CampoOES::Origen, origen},
                                    std::pair{CampoOES::Almacen, almacen}}) {
            ASSERT_TRUE(d.ValidaCampo(campo, valor)) << int(campo);
            d.Modificado(campo, valor);
        }
        ASSERT_FALSE(d.EntraRejilla());
    }

    // The user types a product into a line, then its quantity (and cost when given) and leaves
    // the line; false when the product was refused.
    static bool LineaOES(oes::DocumentoOES& d, int fila, const QString& codigo, const QString& cantidad,
                         const QString& costo = {})
    {
        d.datos.PonCursor(fila, oes::col::kProducto);
        if (!d.datos.EscribeEnCelda(codigo)) return false;
        d.datos.MueveA(fila, oes::col::kCantidad);
        for (QChar ch : cantidad) d.datos.Teclea(ch);
        if (!costo.isNull()) {
            d.datos.MueveA(fila, oes::col::kCosto);
            d.datos.PonTextoEditor(costo);
        }
        d.datos.MueveA(fila + 1, oes::col::kProducto);
        return true;
    }

    // A saved exit of warehouse 1 with an existence of `cantidad` of A1 posted before it.
    void ExistenciaOES(const QString& producto, const QString& cantidad, int almacen = 1, int folio = 900)
    {
        Documento(folio, QDate(2026, 2, 1), "E", 1, almacen, {{producto, cantidad, QStringLiteral("2"), cantidad}});
        ASSERT_EQ(Procesa(folio, "E"), ResultadoStock::Procesado);
        Ejecuta(QStringLiteral("DELETE FROM GEN_Bitacora"));
    }
    // No stock document, movement or audit entry.
    void VaciaOES()
    {
        Ejecuta(QStringLiteral("DELETE FROM INV_Kardex; DELETE FROM INV_Existencias; DELETE FROM INV_ExiGlobal; "
                               "DELETE FROM INV_DetalleEntradaSalida; DELETE FROM INV_CuerpoEntradaSalida; "
                               "DELETE FROM GEN_Bitacora; DELETE FROM GEN_FolioUtilizado"));
    }

    QStringList CuerposOES()
    {
        return Filas(QStringLiteral("SELECT FOR_Clave, CES_Folio, TES_Tipo, ALM_Clave, CES_Estatus FROM "
                                    "INV_CuerpoEntradaSalida ORDER BY FOR_Clave, CES_Folio"));
    }
    // Stored lines: number, product, quantity, cost, amount.
    QStringList LineasOES(int folio, int formato = 1)
    {
        QStringList r;
        const auto rs = con->Ejecuta(QStringLiteral("SELECT DES_Consecutivo, PRD_Codigo, DES_Cantidad, DES_Costo, "
                                                    "DES_Importe FROM INV_DetalleEntradaSalida WHERE FOR_Clave = ? AND "
                                                    "CES_Folio = ? ORDER BY DES_Consecutivo"),
                                     {formato, folio});
        if (!rs) return {QStringLiteral("<error>")};
        for (; !rs->EOF_(); rs->MoveNext())
            r << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(NuloALargo(rs->Campo(0)))
                     .arg(NuloATexto(rs->Campo(1)), TextoCeldaNumero(LeeMoneda(rs->Campo(2))),
                          TextoCeldaNumero(LeeMoneda(rs->Campo(3))),
                          TextoCeldaNumero(LeeMoneda(rs->Campo(4))));
        return r;
    }
    QStringList BitacoraOES()
    {
        return Filas(QStringLiteral("SELECT BIT_Accion, BIT_Descripcion FROM GEN_Bitacora WHERE BIT_Modulo = 14 "
                                    "ORDER BY BIT_ID"));
    }
};

}  // namespace provexa::pruebas
