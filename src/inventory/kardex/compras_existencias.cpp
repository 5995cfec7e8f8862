#include "inventory/kardex/compras_existencias.h"

#include <map>

#include "inventory/kardex/plegado_kardex.h"
#include "platform/sql/lote_filas.h"

namespace provexa {
namespace {

// The nine columns of a slot, in the order the statement's values give them.
const char* const kColumnasRanura[9] = {"PRO_Clave",         "EXI_Folio",          "FOR_Clave",
                                        "EXI_FechaCompra",   "EXI_CantidadCompra", "EXI_ImporteOriginal",
                                        "EXI_Descuentos",    "EXI_FletesyGastos",  "EXI_ImporteNeto"};
constexpr int kPrimeraRanura = 10;  // v.column10: slot 1's first value; then slot 2's, slot 3's

Moneda SumaCompra(Moneda a, Moneda b) { return Moneda::Suma(a, b).value_or(a); }

QString Sentencia()
{
    QStringList asigna;
    const char* const acumulados[4] = {"EXI_CantidadRecibida", "EXI_ImporteOriginal", "EXI_Descuentos", "EXI_FletesyGastos"};
    for (int i = 0; i < 4; ++i)
        asigna << QStringLiteral("%1 = ROUND(COALESCE(%1, 0) + v.column%2, 4)").arg(QString::fromLatin1(acumulados[i])).arg(5 + i);
    // Every expression reads the row as it was: with n lines, slot k takes the (k - n)-th slot
    // it held, or the line that many from the last.
    for (int i = 0; i < 9; ++i) {
        const QString c = QString::fromLatin1(kColumnasRanura[i]);
        const auto v = [&](int ranura) { return QStringLiteral("v.column%1").arg(kPrimeraRanura + 9 * (ranura - 1) + i); };
        asigna << QStringLiteral("%1 = CASE v.column9 WHEN 1 THEN %2 WHEN 2 THEN %3 ELSE %4 END")
                      .arg(c + QLatin1Char('3'), c + QLatin1Char('2'), c + QLatin1Char('1'), v(3));
        asigna << QStringLiteral("%1 = CASE v.column9 WHEN 1 THEN %2 ELSE %3 END").arg(c + QLatin1Char('2'), c + QLatin1Char('1'), v(2));
        asigna << c + QStringLiteral("1 = ") + v(1);
    }
    return QStringLiteral("UPDATE INV_Existencias SET ") + asigna.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM (VALUES ");
}

}  // namespace

bool AcumulaComprasSaldos(sql::Conexion& con, int empresa, const std::vector<CompraSaldo>& lineas)
{
    // Each row's lines, in order.
    std::map<LlaveSaldo, std::vector<const CompraSaldo*>> filas;
    for (const CompraSaldo& l : lineas)
        for (const LlaveSaldo& k : {LlaveSaldo{l.producto, kPeriodoTotal, 0}, LlaveSaldo{l.producto, PeriodoAnio(l.fecha), 0},
                                    LlaveSaldo{l.producto, kPeriodoTotal, l.almacen},
                                    LlaveSaldo{l.producto, PeriodoMes(l.fecha), l.almacen}})
            filas[k].push_back(&l);

    using T = TipoValor;
    std::vector<TipoValor> tipos{T::Entero, T::Texto, T::Entero, T::Entero, T::Decimal, T::Decimal, T::Decimal,
                                 T::Decimal, T::Entero};
    for (int r = 0; r < 3; ++r)
        tipos.insert(tipos.end(), {T::Entero, T::Entero, T::Entero, T::Fecha, T::Decimal, T::Decimal, T::Decimal,
                                   T::Decimal, T::Decimal});
    LoteFilas lote(con, Sentencia(), std::move(tipos),
                   QStringLiteral(") AS v WHERE INV_Existencias.EMP_Clave = v.column1 AND INV_Existencias.PRD_Codigo = "
                                  "v.column2 AND INV_Existencias.EXI_AAAAMMProceso = v.column3 AND "
                                  "INV_Existencias.ALM_Clave = v.column4"),
                   100);
    const sql::Motor motor = con.motor();
    for (const auto& [k, ls] : filas) {
        Moneda q, g, d, e;
        for (const CompraSaldo* l : ls) {
            q = SumaCompra(q, l->cantidad);
            g = SumaCompra(g, l->importe);
            d = SumaCompra(d, l->descuento);
            e = SumaCompra(e, l->gastos);
        }
        const int n = int(ls.size());
        QVariantList fila{empresa, k.producto, k.periodo, k.almacen, ValorMoneda(q, motor), ValorMoneda(g, motor),
                          ValorMoneda(d, motor), ValorMoneda(e, motor), std::min(n, 3)};
        for (int ranura = 1; ranura <= 3; ++ranura) {
            if (ranura > n) {
                for (int i = 0; i < 9; ++i) fila << QVariant();
                continue;
            }
            const CompraSaldo& l = *ls[size_t(n - ranura)];
            fila << l.proveedor << l.folio << l.forClave << TextoFecha(l.fecha) << ValorMoneda(l.cantidad, motor)
                 << ValorMoneda(l.importe, motor) << ValorMoneda(l.descuento, motor) << ValorMoneda(l.gastos, motor)
                 << ValorMoneda(l.neto, motor);
        }
        if (!lote.Agrega(fila)) return false;
    }
    return lote.Termina();
}

}  // namespace provexa
