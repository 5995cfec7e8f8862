#include "inventory/kardex/compras_existencias.h"

#include <map>
#include <memory>

#include "inventory/kardex/plegado_kardex.h"
#include "platform/sql/lote_filas.h"

namespace provexa {
namespace {

// The nine columns of a slot, in the order the statement's values give them.
const char* const kColumnasRanura[9] = {"PRO_Clave",         "EXI_Folio",          "FOR_Clave",
                                        "EXI_FechaCompra",   "EXI_CantidadCompra", "EXI_ImporteOriginal",
                                        "EXI_Descuentos",    "EXI_FletesyGastos",  "EXI_ImporteNeto"};

Moneda SumaCompra(Moneda a, Moneda b) { return Moneda::Suma(a, b).value_or(a); }

// The update of rows that one line reaches (v: key, the four sums, slot 1) or, `varias`,
// rows that several lines of the receipt reach (v: key, the sums, n, then the slots 1 to 3 the
// lines fill). Every expression reads the row as it was: with n lines, slot k takes the
// (k - n)-th slot it held, or the line that many from the last.
std::unique_ptr<LoteFilas> Lote(sql::Conexion& con, bool varias)
{
    using T = TipoValor;
    std::vector<TipoValor> tipos{T::Entero, T::Texto, T::Entero, T::Entero, T::Decimal, T::Decimal, T::Decimal, T::Decimal};
    if (varias) tipos.push_back(T::Entero);
    for (int r = 0; r < (varias ? 3 : 1); ++r)
        tipos.insert(tipos.end(), {T::Entero, T::Entero, T::Entero, T::Fecha, T::Decimal, T::Decimal, T::Decimal,
                                   T::Decimal, T::Decimal});
    const int primeraRanura = varias ? 10 : 9;
    QStringList asigna;
    const char* const acumulados[4] = {"EXI_CantidadRecibida", "EXI_ImporteOriginal", "EXI_Descuentos", "EXI_FletesyGastos"};
    for (int i = 0; i < 4; ++i)
        asigna << QStringLiteral("%1 = ROUND(COALESCE(%1, 0) + v.column%2, 4)").arg(QString::fromLatin1(acumulados[i])).arg(5 + i);
    for (int i = 0; i < 9; ++i) {
        const QString c = QString::fromLatin1(kColumnasRanura[i]);
        const auto v = [&](int ranura) { return QStringLiteral("v.column%1").arg(primeraRanura + 9 * (ranura - 1) + i); };
        const QString c1 = c + QLatin1Char('1'), c2 = c + QLatin1Char('2'), c3 = c + QLatin1Char('3');
        if (varias) {
            asigna << QStringLiteral("%1 = CASE v.column9 WHEN 1 THEN %2 WHEN 2 THEN %3 ELSE %4 END").arg(c3, c2, c1, v(3));
            asigna << QStringLiteral("%1 = CASE v.column9 WHEN 1 THEN %2 ELSE %3 END").arg(c2, c1, v(2));
        } else {
            asigna << c3 + QStringLiteral(" = ") + c2 << c2 + QStringLiteral(" = ") + c1;
        }
        asigna << c1 + QStringLiteral(" = ") + v(1);
    }
    return std::make_unique<LoteFilas>(
        con, QStringLiteral("UPDATE INV_Existencias SET ") + asigna.join(QStringLiteral(", ")) + QStringLiteral(" FROM (VALUES "),
        std::move(tipos),
        QStringLiteral(") AS v WHERE INV_Existencias.EMP_Clave = v.column1 AND INV_Existencias.PRD_Codigo = v.column2 "
                       "AND INV_Existencias.EXI_AAAAMMProceso = v.column3 AND INV_Existencias.ALM_Clave = v.column4"),
        100);
}

}  // namespace

bool VaciaComprasSaldos(sql::Conexion& con, const QString& condicion, const QVariantList& valores)
{
    QStringList asigna;
    for (const char* c : {"EXI_CantidadRecibida", "EXI_ImporteOriginal", "EXI_Descuentos", "EXI_FletesyGastos"})
        asigna << QString::fromLatin1(c) + QStringLiteral(" = 0");
    for (int i = 0; i < 9; ++i)
        for (const QChar ranura : {u'1', u'2', u'3'})
            // Keys and date are empty in a new row, amounts 0.
            asigna << QString::fromLatin1(kColumnasRanura[i]) + ranura + (i < 4 ? QStringLiteral(" = NULL") : QStringLiteral(" = 0"));
    // Only rows that hold a purchase: the others are written by no one.
    return con.EjecutaCambio(QStringLiteral("UPDATE INV_Existencias SET ") + asigna.join(QStringLiteral(", ")) + condicion +
                                 QStringLiteral(" AND (EXI_Folio1 IS NOT NULL OR COALESCE(EXI_CantidadRecibida, 0) <> 0 "
                                                "OR COALESCE(EXI_ImporteOriginal, 0) <> 0)"),
                             valores) >= 0;
}

bool AcumulaComprasSaldos(sql::Conexion& con, int empresa, const std::vector<CompraSaldo>& lineas, int periodoDesde)
{
    // Each row's lines, in order.
    std::map<LlaveSaldo, std::vector<const CompraSaldo*>> filas;
    for (const CompraSaldo& l : lineas)
        for (const LlaveSaldo& k : {LlaveSaldo{l.producto, kPeriodoTotal, 0}, LlaveSaldo{l.producto, PeriodoAnio(l.fecha), 0},
                                    LlaveSaldo{l.producto, kPeriodoTotal, l.almacen},
                                    LlaveSaldo{l.producto, PeriodoMes(l.fecha), l.almacen}})
            if (k.periodo >= periodoDesde) filas[k].push_back(&l);

    // Most rows take one line: their statement carries one slot; the rows that several lines of
    // the receipt reach (a product received twice in a warehouse) take the general one.
    const std::unique_ptr<LoteFilas> una = Lote(con, false);
    std::unique_ptr<LoteFilas> varias;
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
                          ValorMoneda(d, motor), ValorMoneda(e, motor)};
        if (n > 1) fila << std::min(n, 3);
        for (int ranura = 1; ranura <= (n > 1 ? 3 : 1); ++ranura) {
            if (ranura > n) {
                for (int i = 0; i < 9; ++i) fila << QVariant();
                continue;
            }
            const CompraSaldo& l = *ls[size_t(n - ranura)];
            fila << l.proveedor << l.folio << l.forClave << TextoFecha(l.fecha) << ValorMoneda(l.cantidad, motor)
                 << ValorMoneda(l.importe, motor) << ValorMoneda(l.descuento, motor) << ValorMoneda(l.gastos, motor)
                 << ValorMoneda(l.neto, motor);
        }
        if (n > 1 && !varias) varias = Lote(con, true);
        if (!(n > 1 ? *varias : *una).Agrega(fila)) return false;
    }
    return una->Termina() && (!varias || varias->Termina());
}

}  // namespace provexa
