/*
 * Rebuilds the concept text of exercised journal entries from their stored pieces with one query,
 * and separately parses such a text into the orders and receipts it names. The two steps do not
 * call each other; the joined concept is the input the parser expects. The parser needs no
 * database and keeps items it cannot read, while the query tells a failed read from a range
 * without entries.
 */
#include "treasury/marcas/concepto_poliza.h"

#include <QStringList>

#include "accountinglink/consulta_contable.h"
#include "core/valores.h"

namespace provexa::marcas {

namespace {

const QString kMarcaOrdenes = QStringLiteral("OC=");
const QString kMarcaRecibos = QStringLiteral("RO=");

std::vector<ElementoConcepto> ElementosConcepto(const QString& lista)
{
    std::vector<ElementoConcepto> elementos;
    for (const QString& parte : lista.split(QLatin1Char(','))) {
        ElementoConcepto e{parte, std::nullopt};
        const QString t = parte.trimmed();
        // Plain digits, so a sign is refused, and at most ten, the length of 2147483647, so the
        // conversion cannot overflow; "2147483648" passes here and is stopped by the INT32_MAX
        // test.
        bool digitos = !t.isEmpty() && t.size() <= 10;
        for (const QChar c : t) digitos = digitos && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        bool ok = false;
        const qlonglong n = digitos ? t.toLongLong(&ok) : 0;
        if (ok && n <= INT32_MAX) e.numero = int32_t(n);
        elementos.push_back(std::move(e));
    }
    return elementos;
}

}  // namespace

ConceptoPoliza AnalizaConcepto(const QString& concepto)
{
    ConceptoPoliza c;
    const int oc = concepto.indexOf(kMarcaOrdenes);
    const int ro = concepto.indexOf(kMarcaRecibos);
    // With "OC=1,2 RO=3" the orders are "1" and "2 RO=3", the second without a number, and the
    // receipts are "3".
    if (oc >= 0) c.ordenes = ElementosConcepto(concepto.mid(oc + kMarcaOrdenes.size()));
    if (ro >= 0) {
        const int inicio = ro + kMarcaRecibos.size();
        // An order list before the receipts does not end them.
        const int fin = oc >= inicio ? oc : int(concepto.size());
        c.recibos = ElementosConcepto(concepto.mid(inicio, fin - inicio));
    }
    return c;
}

std::optional<std::vector<PolizaEjercicio>> LeePolizasEjercicio(const ConexionRef& contable, const QString& tipo,
                                                                const QDate& desde, const QDate& hasta)
{
    const RecordsetRef rs = contable::Consulta(contable,
        QStringLiteral("SELECT PTPOL, PNPOL, PFEC, PCONC FROM [Polizas Ejercicio] WHERE PTPOL = ? AND PCNC2 > 20 AND "
                       "PCNC2 < 31 AND PCNC1 = 0 AND PFEC >= ? AND PFEC < ? ORDER BY PTPOL, PNPOL, PFEC, PCNC2"),
        {tipo.trimmed(), desde.startOfDay(), hasta.addDays(1).startOfDay()});
    if (!rs) return std::nullopt;
    std::vector<PolizaEjercicio> polizas;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const QString t = NuloATexto(rs->Campo(QStringLiteral("PTPOL"))).trimmed();
        const int32_t n = int32_t(NuloALargo(rs->Campo(QStringLiteral("PNPOL"))));
        const QDate f = NuloAFecha(rs->Campo(QStringLiteral("PFEC")));
        // The ORDER BY keeps the pieces of an entry together, so comparing with the last entry is
        // enough to group them.
        if (polizas.empty() || polizas.back().tipo != t || polizas.back().numero != n || polizas.back().fecha != f)
            polizas.push_back({t, n, f, QString()});
        // A Null piece adds nothing; nothing goes between two pieces.
        polizas.back().concepto += NuloATexto(rs->Campo(QStringLiteral("PCONC")));
    }
    return polizas;
}

}  // namespace provexa::marcas
