#include "inventory/kardex/compras_existencias.h"

#include <memory>
#include <optional>

#include "inventory/kardex/afecta_existencias.h"
#include "core/operaciones_moneda.h"

namespace provexa {
namespace {

// The nine columns of a slot, in the order the statement's values give them.
const char* const kColumnasRanura[9] = {"PRO_Clave",         "EXI_Folio",          "FOR_Clave",
                                        "EXI_FechaCompra",   "EXI_CantidadCompra", "EXI_ImporteOriginal",
                                        "EXI_Descuentos",    "EXI_FletesyGastos",  "EXI_ImporteNeto"};

// The statement of the rows one line reaches, or `varias`: of the rows several lines reach.
std::unique_ptr<LoteFilas> LoteCompras(sql::Conexion& con, bool varias)
{
    using T = TipoValor;
    std::vector<TipoValor> tipos{T::Entero, T::Texto, T::Entero, T::Entero};
    const QString asigna = AsignaCompras(varias, 5, tipos);
    return std::make_unique<LoteFilas>(
        con, QStringLiteral("UPDATE INV_Existencias SET ") + asigna + QStringLiteral(" FROM (VALUES "), std::move(tipos),
        QStringLiteral(") AS v WHERE INV_Existencias.EMP_Clave = v.column1 AND INV_Existencias.PRD_Codigo = v.column2 "
                       "AND INV_Existencias.EXI_AAAAMMProceso = v.column3 AND INV_Existencias.ALM_Clave = v.column4"),
        100);
}

}  // namespace

ComprasPorFila ReparteCompras(const std::vector<CompraSaldo>& lineas, int periodoDesde)
{
    ComprasPorFila filas;
    for (const CompraSaldo& l : lineas)
        for (const LlaveSaldo& k : {LlaveSaldo{l.producto, kPeriodoTotal, 0}, LlaveSaldo{l.producto, PeriodoAnio(l.fecha), 0},
                                    LlaveSaldo{l.producto, kPeriodoTotal, l.almacen},
                                    LlaveSaldo{l.producto, PeriodoMes(l.fecha), l.almacen}})
            if (k.periodo >= periodoDesde) filas[k].push_back(&l);
    return filas;
}

QString AsignaCompras(bool varias, int primera, std::vector<TipoValor>& tipos, bool totales)
{
    using T = TipoValor;
    tipos.insert(tipos.end(), {T::Decimal, T::Decimal, T::Decimal, T::Decimal});
    if (varias) tipos.push_back(T::Entero);
    for (int r = 0; r < (varias ? 3 : 1); ++r)
        tipos.insert(tipos.end(), {T::Entero, T::Entero, T::Entero, T::Fecha, T::Decimal, T::Decimal, T::Decimal,
                                   T::Decimal, T::Decimal});
    const auto columna = [&](int i) { return QStringLiteral("v.column") + QString::number(primera + i); };
    const QString cuantas = columna(4);  // with `varias`
    const int primeraRanura = varias ? 5 : 4;
    QStringList asigna;
    // Totals computed by the caller go in as they are (SQLite rounds a sum in a statement by
    // printing and parsing it again).
    for (int i = 0; i < 4; ++i)
        asigna << (totales ? QStringLiteral("%1 = %2") : QStringLiteral("%1 = ROUND(COALESCE(%1, 0) + %2, 4)"))
                      .arg(QString::fromLatin1(kAcumuladosCompra[size_t(i)]), columna(i));
    // With n lines, slot k takes the (k - n)-th slot the row held, or the line that many from
    // the last.
    for (int i = 0; i < 9; ++i) {
        const QString c = QString::fromLatin1(kColumnasRanura[i]);
        const auto v = [&](int ranura) { return columna(primeraRanura + 9 * (ranura - 1) + i); };
        const QString c1 = c + QLatin1Char('1'), c2 = c + QLatin1Char('2'), c3 = c + QLatin1Char('3');
        if (varias) {
            asigna << QStringLiteral("%1 = CASE %5 WHEN 1 THEN %2 WHEN 2 THEN %3 ELSE %4 END").arg(c3, c2, c1, v(3), cuantas);
            asigna << QStringLiteral("%1 = CASE %4 WHEN 1 THEN %2 ELSE %3 END").arg(c2, c1, v(2), cuantas);
        } else {
            asigna << c3 + QStringLiteral(" = ") + c2 << c2 + QStringLiteral(" = ") + c1;
        }
        asigna << c1 + QStringLiteral(" = ") + v(1);
    }
    return asigna.join(QStringLiteral(", "));
}

bool ValoresCompras(LoteFilas& lote, const std::vector<const CompraSaldo*>& lineas, const SumasCompra* guardadas)
{
    SumasCompra s{Moneda(), Moneda(), Moneda(), Moneda()};
    if (guardadas) s = *guardadas;
    for (const CompraSaldo* l : lineas) {
        const std::array<Moneda, 4> linea{l->cantidad, l->importe, l->descuento, l->gastos};
        for (size_t i = 0; i < s.size(); ++i)
            if (s[i]) s[i] = Moneda::Suma(*s[i], linea[i]);
    }
    for (const std::optional<Moneda>& m : s)
        if (!m || (guardadas && !CabeEnColumna(m))) return false;
    for (const std::optional<Moneda>& m : s) lote.Decimal(m->Diezmilesimos());
    const int n = int(lineas.size());
    if (n > 1) lote.Valor(std::min(n, 3));
    for (int ranura = 1; ranura <= (n > 1 ? 3 : 1); ++ranura) {
        if (ranura > n) {
            for (int i = 0; i < 9; ++i) lote.Valor(QVariant());
            continue;
        }
        const CompraSaldo& l = *lineas[size_t(n - ranura)];
        lote.Valor(l.proveedor).Valor(l.folio).Valor(l.forClave).Valor(l.textoFecha.isEmpty() ? TextoFecha(l.fecha)
                                                                                           : l.textoFecha);
        for (const Moneda m : {l.cantidad, l.importe, l.descuento, l.gastos, l.neto}) lote.Decimal(m.Diezmilesimos());
    }
    return true;
}

bool ComprasNoCaben(sql::Conexion& con, const QString& producto)
{
    return RechazaNoCabe(con, QStringLiteral("Las compras del producto %1 no caben en su columna.").arg(producto));
}

bool EscribeCompras(sql::Conexion& con, int empresa, const ComprasPorFila& filas)
{
    // Most rows take one line: their statement carries one slot; the rows that several lines of
    // the receipt reach (a product received twice in a warehouse) take the general one.
    std::unique_ptr<LoteFilas> una, varias;
    for (const auto& [k, ls] : filas) {
        std::unique_ptr<LoteFilas>& lote = ls.size() > 1 ? varias : una;
        if (!lote) lote = LoteCompras(con, ls.size() > 1);
        lote->Valor(empresa).Valor(k.producto).Valor(k.periodo).Valor(k.almacen);
        if (!ValoresCompras(*lote, ls) || !lote->FinFila()) return false;
    }
    return (!una || una->Termina()) && (!varias || varias->Termina());
}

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
    return EscribeCompras(con, empresa, ReparteCompras(lineas, periodoDesde));
}

}  // namespace provexa
