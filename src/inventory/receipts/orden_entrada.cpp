/*
 * Reads a stored purchase order and turns its lines into rows that a receipt can start from.
 * LeeOrdenEntrada checks the order's header first, then its supplier, then its lines, and stops at
 * the first reason for refusal. The result goes either to AvisaRechazoOrden, which tells the user
 * why the order was refused, or to CopiaOrden, which writes supplier and rows into the receipt.
 * The quantity still to be received follows one rule, written once on the money type and once as
 * an SQL expression, and the two must stay in step.
 */
#include "inventory/receipts/orden_entrada.h"

#include "core/basedatos.h"
#include "core/clave_supervisor.h"
#include "core/moneda_bd.h"
#include "core/operaciones_moneda.h"
#include "core/parametros.h"
#include "core/textos_moneda.h"
#include "inventory/kardex/afecta_existencias.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::entradas {

namespace {

// Ten ten-thousandths, that is 0.001. The SQL expression below carries the same threshold as a
// literal, so change both together.
const Moneda kMilesima = Moneda::DeDiezmilesimos(10);

Moneda Col(const sql::Recordset& rs, const char* columna) { return LeeMoneda(rs.Campo(QString::fromLatin1(columna))); }

}  // namespace

// The stored balance counts once it or the received quantity reaches 0.001; before that the
// pending quantity is worked out from the other columns. With 10 ordered, 2 cancelled and the rest
// 0, the result is 10 − 0 + 0 − 2 − 0 = 8.
Moneda PendienteOrden(Moneda cantidad, Moneda saldo, Moneda entrada, Moneda devuelta, Moneda cancelada,
                      Moneda devueltaDef)
{
    // Testing the received quantity too keeps a fully received line at its balance of 0; testing
    // the balance alone would send it on to the formula.
    if (saldo >= kMilesima || entrada >= kMilesima) return saldo;
    // Five stored NUMERIC(18,4) quantities added and subtracted once stay within the money type.
    return Menos(Menos(Mas(Menos(cantidad, entrada), devuelta), cancelada), devueltaDef);
}

// The same rule as PendienteOrden for use inside a query, with NULL quantities taken as 0. The
// alias becomes part of the SQL text and is not a bound parameter.
QString ExpresionPendienteOrden(const QString& t)
{
    // Without an alias the dot must go too, or the column names would begin with one.
    const QString p = t.isEmpty() ? QString() : t + QLatin1Char('.');
    return QStringLiteral("(CASE WHEN COALESCE(%1DOC_CantSaldo, 0) < 0.001 AND COALESCE(%1DOC_CantEntrada, 0) < 0.001 "
                          "THEN COALESCE(%1ORDC_Cantidad, 0) - COALESCE(%1DOC_CantEntrada, 0) + "
                          "COALESCE(%1DOC_CantDevuelta, 0) - COALESCE(%1DOC_CantCancelada, 0) - "
                          "COALESCE(%1DOC_CantDevueltaDef, 0) ELSE COALESCE(%1DOC_CantSaldo, 0) END)")
        .arg(p);
}

// An empty optional means a read failed; an order that was read but cannot be received comes back
// with its reason in rechazo. Callers have to test both before using the rows.
std::optional<OrdenEntrada> LeeOrdenEntrada(const ConexionRef& con, int32_t orden)
{
    OrdenEntrada o;
    const RecordsetRef cab = LeeConReintento(
        con, QStringLiteral("SELECT ORDC_EntregarEN, ORDC_EstatusC, PRO_Clave FROM COM_OrdenCompra WHERE SMSC_FolioORC = ?"),
        {orden});
    if (!cab) return std::nullopt;
    if (cab->EOF_()) {
        o.rechazo = RechazoOrden::NoExiste;
        return o;
    }
    const int32_t entregar = NuloALargo(cab->Campo(0));
    const QString estatus = NuloATexto(cab->Campo(1)).trimmed();
    // The first match wins: a cancelled order with a negative delivery value is reported as
    // CargoDirecto, not as Cancelada.
    if (entregar < 0)
        o.rechazo = RechazoOrden::CargoDirecto;
    else if (estatus == QLatin1String("C"))
        o.rechazo = RechazoOrden::Cancelada;
    else if (estatus == QLatin1String("T"))
        o.rechazo = RechazoOrden::Surtida;
    else if (entregar == Parametros().PAR_AlmacenEntregaDirecta)
        o.rechazo = RechazoOrden::EntregaDirecta;
    if (o.rechazo != RechazoOrden::Ninguno) return o;
    o.almacen = entregar;
    o.proveedor = NuloALargo(cab->Campo(2));
    const RecordsetRef prov =
        LeeConReintento(con, QStringLiteral("SELECT PRO_Nombre FROM GEN_Proveedor WHERE PRO_Clave = ?"), {o.proveedor});
    if (!prov) return std::nullopt;
    // A supplier without a row is no failure: the name stays unset, and CopiaOrden then leaves the
    // receipt's label as it was.
    if (!prov->EOF_()) o.nombreProveedor = NuloATexto(prov->Campo(0));

    // The lines with their products' tax keys, in one read.
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral("SELECT d.*, p.TII_Clave AS ClaveIvaProducto FROM COM_OrdenCOMPRAD d "
                       "LEFT JOIN GEN_Producto p ON p.PRD_Codigo = d.PRD_Codigo "
                       "WHERE d.SMSC_FolioORC = ? ORDER BY d.ORDC_Renglon"),
        {orden});
    if (!rs) return std::nullopt;
    if (rs->EOF_()) {
        o.rechazo = RechazoOrden::SinLineas;
        return o;
    }
    TotalExacto pendienteTotal;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const Moneda importe = Col(*rs, "ORDC_Importe");
        // Skipping these lines also keeps the divisor of the tax rate below above zero. An order
        // whose lines are all skipped ends with no rows, yet not as SinLineas.
        if (importe <= Moneda()) continue;
        const Moneda p = PendienteOrden(Col(*rs, "ORDC_Cantidad"), Col(*rs, "DOC_CantSaldo"),
                                        Col(*rs, "DOC_CantEntrada"), Col(*rs, "DOC_CantDevuelta"),
                                        Col(*rs, "DOC_CantCancelada"), Col(*rs, "DOC_CantDevueltaDef"));
        const Moneda precio = Col(*rs, "ORDC_PrecioUNITARIO");
        const Moneda impuesto = Col(*rs, "ORDC_Impuesto");
        RenglonEntrada r;
        r[col::kAlmacen] = QString::number(o.almacen);
        r[col::kProducto] = NuloATexto(rs->Campo(QStringLiteral("PRD_Codigo")));
        r[col::kDescripcion] = NuloATexto(rs->Campo(QStringLiteral("SMSD_Descripcion")));
        r[col::kPendiente] = TextoCeldaNumero(p);
        // The whole pending quantity is proposed as received, and the row's amount is worked on
        // it: 8 pending at 12.50 gives 100.00.
        r[col::kRecibido] = TextoCeldaNumero(p);
        r[col::kCosto] = ImagenMoneda(precio, QStringLiteral("###,##0.0000"));
        // An amount past its column is not copied as 0.00: the row is named, and the receipt cannot
        // be saved so.
        const std::optional<Moneda> importeRenglon = Moneda::Producto(precio, p);
        // Holds the first such row, counted from 1 among the rows kept; the current one is not yet
        // in the vector, hence the + 1.
        if (!CabeEnColumna(importeRenglon) && o.renglonExcedido == 0) o.renglonExcedido = int(o.renglones.size()) + 1;
        r[col::kImporte] = importeRenglon ? ImagenMoneda(*importeRenglon, QStringLiteral("###,##0.00")) : QString();
        // The rate as tax × 100 / amount, worked in 128 bits: a large tax times 100 leaves the money
        // type, where it would read as a rate of 0.
        const __int128 tasa = DivideRedondeando(__int128(impuesto.Diezmilesimos()) * 100 * 10000, importe.Diezmilesimos());
        // The quotient is already in ten-thousandths: tax 16.00 on 100.00 gives 160000 × 1000000 /
        // 1000000 = 160000, a rate of 16.0000. The range is tested before the cast to 64 bits,
        // which would otherwise cut the value.
        const bool tasaCabe = tasa <= INT64_MAX && tasa >= INT64_MIN;
        if (!tasaCabe && o.renglonExcedido == 0) o.renglonExcedido = int(o.renglones.size()) + 1;
        r[col::kPorIva] = p == Moneda()  ? QStringLiteral("0")
                          : tasaCabe     ? TextoCeldaNumero(Moneda::DeDiezmilesimos(int64_t(tasa)))
                                         : QString();
        r[col::kClaveIva] = QString::number(NuloALargo(rs->Campo(QStringLiteral("ClaveIvaProducto"))));
        r[col::kIva] = TextoCeldaNumero(impuesto);
        r[col::kAcumulado] = TextoCeldaNumero(Col(*rs, "DOC_CantEntrada"));
        // Fixed notation without decimals, since the default format would turn a key such as
        // 1234567 into 1.23457e+06.
        r[col::kCuenta] = QString::number(ValorNumerico(NuloATexto(rs->Campo(QStringLiteral("SMSD_Cuenta")))), 'f', 0);
        r[col::kCCosto] = QString::number(ValorNumerico(NuloATexto(rs->Campo(QStringLiteral("SMSD_CCostos")))), 'f', 0);
        r[col::kPartida] = QString::number(ValorNumerico(NuloATexto(rs->Campo(QStringLiteral("SMSD_Partida")))), 'f', 0);
        o.renglones.push_back(r);
        // Runs parallel to renglones. Skipped lines make a row's position differ from its order
        // line number, so both vectors must grow together.
        o.renglonesOrden.push_back(NuloALargo(rs->Campo(QStringLiteral("ORDC_Renglon"))));
        pendienteTotal.Agrega(p);
    }
    o.pendienteTotal = pendienteTotal.Valor();
    return o;
}

QString textos::OrdenNoExiste(const QString& textoOrden)
{
    return QStringLiteral("La Orden de Compra ") + textoOrden + QStringLiteral(", NO EXISTE, Verifique....");
}

// Ninguno and SinLineas show no message here, so a caller that wants to report an order without
// lines must do so itself.
void AvisaRechazoOrden(RechazoOrden r, const QString& textoOrden)
{
    const QString error = QStringLiteral("ERROR");
    switch (r) {
    case RechazoOrden::NoExiste: Mensaje(textos::OrdenNoExiste(textoOrden), Icono::Critico, error); break;
    case RechazoOrden::CargoDirecto: Mensaje(textos::kOrdenCargoDirecto, Icono::Informacion, error); break;
    case RechazoOrden::Cancelada:
        Mensaje(textos::kOrdenCancelada, Icono::Informacion, QStringLiteral("CANCELADA"));
        break;
    case RechazoOrden::Surtida: Mensaje(textos::kOrdenSurtida, Icono::Informacion, QStringLiteral("SURTIDA")); break;
    case RechazoOrden::EntregaDirecta:
        Mensaje(textos::kOrdenEntregaDirecta, Icono::Informacion, QStringLiteral("ENTREGA DIRECTA"));
        break;
    case RechazoOrden::Ninguno:
    case RechazoOrden::SinLineas: break;
    }
}

// Expects an order that was not refused. Columns outside the list below keep what the receipt's
// row held, except the status, which is cleared.
void CopiaOrden(const OrdenEntrada& o, EntradaCompra& e)
{
    e.campos[campo::kProveedor] = QString::number(o.proveedor);
    if (o.nombreProveedor) e.etiquetas.nombreProveedor = *o.nombreProveedor;
    const size_t n = o.renglones.size();
    // One spare row below the lines.
    if (e.renglones.size() <= n) e.renglones.resize(n + 1);
    // Grown to the length of the rows so that one index serves both vectors; neither is ever
    // shortened here.
    if (e.renglonesOrden.size() < e.renglones.size()) e.renglonesOrden.resize(e.renglones.size());
    for (size_t i = 0; i < n; ++i) {
        RenglonEntrada& r = e.renglones[i];
        for (int c : {col::kAlmacen, col::kProducto, col::kDescripcion, col::kPendiente, col::kRecibido, col::kCosto,
                      col::kImporte, col::kPorIva, col::kClaveIva, col::kIva, col::kAcumulado, col::kCuenta,
                      col::kCCosto, col::kPartida})
            r[size_t(c)] = o.renglones[i][size_t(c)];
        r[col::kEstatus].clear();
        e.renglonesOrden[i] = o.renglonesOrden[i];
    }
    // Rows from n onwards are not cleared, so this count is what marks where the copied lines end.
    e.lineas = int(n);
}

// An empty question falls back to the standard text; the date rule itself is left to
// AplicaFechaMinimaProceso.
QDate ReglaFechaProceso(const QDate& fecha, bool procesado, const QDate& hoy, const QString& pregunta)
{
    return AplicaFechaMinimaProceso(fecha, procesado, hoy, pregunta.isEmpty() ? textos::kFechaMinimaProceso : pregunta);
}

}  // namespace provexa::entradas
