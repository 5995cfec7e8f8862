#include "inventory/receipts/procesa_entrada.h"

#include <algorithm>
#include <map>

#include "core/version_documento.h"
#include "inventory/kardex/afecta_existencias.h"
#include "inventory/kardex/compras_existencias.h"
#include "inventory/kardex/plegado_kardex.h"
#include "inventory/receipts/guarda_entrada.h"
#include "platform/sql/lote_filas.h"

namespace provexa::entradas {
namespace {

const QString kCuerpoProceso = QStringLiteral("INV_CuerpoEntradaCompra");

Moneda SumaProceso(Moneda a, Moneda b) { return Moneda::Suma(a, b).value_or(a); }

// A line that moves stock: with a quantity, an amount and a product (code 0 is none).
bool Mueve(const LineaRecibida& l) { return l.Postea() && !EsTodoCeros(l.producto); }

// The net unit cost and amount of every posted line, which the stock engine and later the
// kardex rebuild read from the line.
bool GuardaCostosKardex(sql::Conexion& con, int empresa, const EntradaRecibida& r)
{
    using T = TipoValor;
    LoteFilas lote(con,
                   QStringLiteral("UPDATE INV_DetalleEntradaCompra SET DEC_CostoKardex = v.column5, "
                                  "DEC_ImporteKardex = v.column6 FROM (VALUES "),
                   {T::Entero, T::Entero, T::Entero, T::Entero, T::Decimal, T::Decimal},
                   QStringLiteral(") AS v WHERE INV_DetalleEntradaCompra.EMP_Clave = v.column1 AND "
                                  "INV_DetalleEntradaCompra.CEC_ForClave = v.column2 AND "
                                  "INV_DetalleEntradaCompra.CEC_Folio = v.column3 AND "
                                  "INV_DetalleEntradaCompra.DEC_Consecutivo = v.column4"));
    for (const LineaRecibida& l : r.lineas)
        if (Mueve(l) && !lote.Agrega({empresa, kForClaveEntrada, r.folio, l.renglon, ValorMoneda(l.v.u, con.motor()),
                                      ValorMoneda(l.v.L, con.motor())}))
            return false;
    return lote.Termina();
}

// Why the receipt could not be claimed: posted or cancelled, or changed.
FinProceso Rechazo(sql::Conexion& con, int empresa, int32_t folio)
{
    const CondicionSQL llave = LlaveEntrada(empresa, folio);
    const RecordsetRef rs = con.Ejecuta(QStringLiteral("SELECT CEC_Estatus FROM INV_CuerpoEntradaCompra WHERE ") +
                                            llave.texto,
                                        llave.valores);
    if (!rs) return FinProceso::Falla;
    if (!rs->EOF_() && !NuloATexto(rs->Campo(0)).trimmed().isEmpty()) return FinProceso::YaProcesada;
    return FinProceso::Modificada;
}

}  // namespace

std::vector<CompraSaldo> ComprasEntrada(const EntradaRecibida& r)
{
    std::vector<CompraSaldo> c;
    for (const LineaRecibida& l : r.lineas)
        if (Mueve(l))
            c.push_back({l.producto, l.almacen, r.fecha, r.proveedor, r.folio, kForClaveEntrada, l.q, l.G, l.D, l.v.Eq,
                         l.v.L});
    return c;
}

bool ActualizaAcumuladoProveedor(sql::Conexion& con, int empresa, const EntradaRecibida& r)
{
    struct Suma {
        Moneda q, G, D, Eq;
        const LineaRecibida* ultima = nullptr;
    };
    std::map<QString, Suma> productos;
    for (const LineaRecibida& l : r.lineas) {
        if (!Mueve(l)) continue;
        Suma& s = productos[l.producto];
        s.q = SumaProceso(s.q, l.q);
        s.G = SumaProceso(s.G, l.G);
        s.D = SumaProceso(s.D, l.D);
        s.Eq = SumaProceso(s.Eq, l.v.Eq);
        s.ultima = &l;
    }
    if (productos.empty()) return true;
    QStringList suma;
    for (const char* c : {"ACP_CantidadComprada", "ACP_ImporteOriginal", "ACP_Descuentos", "ACP_FletesyGastos"})
        suma << QStringLiteral("%1 = ROUND(COALESCE(INV_AcumComprasProveedor.%1, 0) + excluded.%1, 4)").arg(QString::fromLatin1(c));
    for (const char* c : {"ACP_FechaUltimaCompra", "ACP_FORClave", "ACP_FolioCOmpra", "ACP_CantidadUltimaCompra",
                          "ACP_ImporteUltimaCompra", "ACP_DescuentosUltimaCompra", "ACP_FletesyGastosUltimaCompra"})
        suma << QStringLiteral("%1 = excluded.%1").arg(QString::fromLatin1(c));
    using T = TipoValor;
    // The month's row holds the month's purchases; the running row all of them.
    for (const int periodo : {PeriodoMes(r.fecha), kPeriodoTotal}) {
        LoteFilas lote(con,
                       QStringLiteral("INSERT INTO INV_AcumComprasProveedor (EMP_Clave, PRD_Codigo, PRO_Clave, "
                                      "ACP_AnoMesProceso, ACP_CantidadComprada, ACP_ImporteOriginal, ACP_Descuentos, "
                                      "ACP_FletesyGastos, ACP_FechaUltimaCompra, ACP_FORClave, ACP_FolioCOmpra, "
                                      "ACP_CantidadUltimaCompra, ACP_ImporteUltimaCompra, ACP_DescuentosUltimaCompra, "
                                      "ACP_FletesyGastosUltimaCompra) VALUES "),
                       {T::Entero, T::Texto, T::Entero, T::Entero, T::Decimal, T::Decimal, T::Decimal, T::Decimal, T::Fecha,
                        T::Entero, T::Entero, T::Decimal, T::Decimal, T::Decimal, T::Decimal},
                       QStringLiteral(" ON CONFLICT (EMP_Clave, PRD_Codigo, PRO_Clave, ACP_AnoMesProceso) DO UPDATE SET ") +
                           suma.join(QStringLiteral(", ")));
        // Amounts exact, as their ten-thousandths.
        for (const auto& [producto, s] : productos) {
            const LineaRecibida& u = *s.ultima;
            lote.Valor(empresa).Valor(producto).Valor(r.proveedor).Valor(periodo);
            for (const Moneda m : {s.q, s.G, s.D, s.Eq}) lote.Decimal(m.Diezmilesimos());
            lote.Valor(TextoFecha(r.fecha)).Valor(kForClaveEntrada).Valor(r.folio);
            for (const Moneda m : {u.q, u.G, u.D, u.v.Eq}) lote.Decimal(m.Diezmilesimos());
            if (!lote.FinFila()) return false;
        }
        if (!lote.Termina()) return false;
    }
    return true;
}

bool ActualizaListaPrecio(sql::Conexion& con, int empresa, int32_t folio)
{
    // The stored lines with a sale price, read as stored: a price may carry four decimals.
    const QString conPrecio = QStringLiteral(
        " FROM INV_DetalleEntradaCompra D WHERE D.EMP_Clave = ? AND D.CEC_ForClave = 1 AND D.CEC_Folio = ? "
        "AND COALESCE(D.DEC_PrecioVenta, 0) <> 0 AND D.PRD_Codigo <> '0'");
    const QVariantList v{empresa, folio};
    return con.EjecutaCambio(QStringLiteral("INSERT INTO FAC_TablaPrecioCriterio (TPC_Clave, TPC_Descripcion, TPC_Limite, "
                                            "TPC_EsUnico) SELECT 1, 'Precio Unico', 999999, 1 WHERE EXISTS (SELECT 1") +
                                 conPrecio +
                                 QStringLiteral(") ON CONFLICT (TPC_Clave) DO UPDATE SET TPC_Descripcion = "
                                                "excluded.TPC_Descripcion, TPC_Limite = excluded.TPC_Limite, "
                                                "TPC_EsUnico = excluded.TPC_EsUnico"),
                             v) >= 0 &&
           con.EjecutaCambio(QStringLiteral("INSERT INTO FAC_DetalleListaPrecio (PRD_Codigo) SELECT DISTINCT D.PRD_Codigo") +
                                 conPrecio + QStringLiteral(" ON CONFLICT DO NOTHING"),
                             v) >= 0 &&
           // The product's first line with a price gives it: the receipt's first priced line of
           // each product found in one grouped pass, not a search of its lines per line.
           con.EjecutaCambio(QStringLiteral("INSERT INTO FAC_TablaPrecio (PRD_Clave, TPC_Clave, TAP_Precio, PRD_Codigo, "
                                            "TAP_FechaUltimoCambio, TAP_StatusCambio) SELECT 0, 1, D.DEC_PrecioVenta, "
                                            "D.PRD_Codigo, D.CEC_Fecha, '0'") +
                                 conPrecio +
                                 QStringLiteral(" AND D.DEC_Consecutivo IN (SELECT MIN(D.DEC_Consecutivo)") + conPrecio +
                                 QStringLiteral(" GROUP BY D.PRD_Codigo) ON CONFLICT DO NOTHING"),
                             v + v) >= 0;
}

FinProceso ProcesaEntrada(const ConexionRef& con, int32_t folio, const QDateTime& momento)
{
    const LecturaEntrada l = LeeEntrada(con, folio);
    if (!l.ok) return FinProceso::NoLeida;
    if (!l.entrada) return FinProceso::Modificada;
    if (!l.entrada->estatus.isEmpty()) return FinProceso::YaProcesada;
    const EntradaRecibida r = EntradaParaProceso(*l.entrada);
    if (std::none_of(r.lineas.begin(), r.lineas.end(), Mueve)) return FinProceso::NadaQueProcesar;

    const int empresa = gEmpClave;
    FinProceso fin = FinProceso::Falla;
    PasosDocumentoStock pasos;
    // The receipt as it was read, or nothing: a save, posting or cancellation elsewhere since
    // then changed its version, and it waits for this transaction from here on.
    pasos.antes = [&](sql::Conexion& c) {
        switch (ReclamaVersion(c, kCuerpoProceso, LlaveEntrada(empresa, folio), l.entrada->version)) {
        case ReclamoVersion::Hecho: return GuardaCostosKardex(c, empresa, r);
        case ReclamoVersion::Falla: return false;
        default: fin = Rechazo(c, empresa, folio); return false;
        }
    };
    pasos.despues = [&](sql::Conexion& c) {
        return ActualizaAcumuladoProveedor(c, empresa, r) && ActualizaListaPrecio(c, empresa, folio);
    };
    // The purchase columns of the balance rows are written with the rows the posting moves.
    const std::vector<CompraSaldo> compras = ComprasEntrada(r);
    DocumentoStock documento{&DescriptorEntradaCompra(), {empresa, kForClaveEntrada, folio}, momento};
    documento.compras = &compras;
    switch (ProcesaDocumentoStock(con, documento, QString::number(folio), DatosBITdeEXC(*l.entrada), pasos)) {
    case ResultadoStock::Procesado: return FinProceso::Procesada;
    case ResultadoStock::Silencioso: return FinProceso::YaProcesada;
    default: return fin;
    }
}

}  // namespace provexa::entradas
