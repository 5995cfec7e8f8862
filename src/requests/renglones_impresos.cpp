/*
 * Turns one request line into the value a print layout asks for by numeric code, and prints the
 * remainder of a wrapped description afterwards. Valor dispatches on the code; the budget item is
 * the one value that Partida works out with its own query. A failed lookup there yields no value,
 * just as an unknown product does, so Fallo is what tells the two apart, and it stays set once
 * raised.
 */
#include "requests/renglones_impresos.h"

#include <algorithm>

#include "accountinglink/mascaras_contables.h"
#include "core/basedatos.h"
#include "core/valores.h"
#include "platform/printing/impresora.h"
#include "requests/carga_solicitud.h"

namespace provexa::solicitudes {

RenglonesImpresos::RenglonesImpresos(ConexionRef con, int empresa, int32_t destino, const QString& nombreEmpresa,
                                     bool enlaceContable, ConexionRef contable)
    : con_(std::move(con)), contable_(std::move(contable)), empresa_(empresa), destino_(destino), enlaceContable_(enlaceContable),
      envuelve_(nombreEmpresa.contains(QStringLiteral("Nelvaro DE Torvale")))
{
}

std::optional<int> RenglonesImpresos::Partida(const LineaSolicitud& l)
{
    const RecordsetRef rs =
        EjecutaSP(con_, false, QStringLiteral("SELECT SLI_Clave FROM GEN_Producto WHERE PRD_Codigo = ?"), {l.codigo.trimmed()});
    if (!rs) {
        fallo_ = true;
        return std::nullopt;
    }
    if (rs->EOF_()) return std::nullopt;
    // The alternate item is looked up once and kept even when empty: an empty one still engages
    // the optional, so later lines skip the lookup and use their product's own SLI_Clave.
    if (!partidaDestino_) {
        FuentesCargaSMS fuentes(con_, empresa_);
        QString p;
        if (!fuentes.PartidaAlterna(destino_, p)) {
            ManejaErrorBD(con_);
            fallo_ = true;
            return std::nullopt;
        }
        partidaDestino_ = p.trimmed();
    }
    const QString partida = partidaDestino_->isEmpty() ? NuloATexto(rs->Campo(QStringLiteral("SLI_Clave"))).trimmed()
                                                       : *partidaDestino_;
    return int(partida.toDouble());
}

QString ImporteImpreso(Moneda m)
{
    // The loop stops at the decimal point, so a whole amount keeps its own zeros: 100.0000 becomes
    // "100." and then "100", while 12.5000 becomes "12.5".
    QString t = m.Texto();
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t;
}

QVariant RenglonesImpresos::Valor(int c, const LineaSolicitud& l, int nivelesVisibles, const ui::EntradaFormato& entrada,
                                  const QString& plantilla)
{
    const auto nivel = [&](int k) -> QVariant {
        // A level the grid does not have prints nothing.
        if (k > nivelesVisibles || k > l.nivelesCuenta.size()) return {};
        const QString t = l.nivelesCuenta[k - 1];
        return t.trimmed().isEmpty() ? QVariant() : QVariant(t);
    };
    switch (c) {
    case 2: return l.codigo;
    case 3: return l.unidad.trimmed().isEmpty() ? QVariant() : QVariant(l.unidad);
    case 5: return l.cantidad == Moneda() ? QVariant() : QVariant(ImporteImpreso(l.cantidad));
    case 10: return nivel(2);
    case 11: return nivel(3);
    case 12: return nivel(4);
    case 13: {
        if (l.descripcion.trimmed().isEmpty()) return {};
        if (!envuelve_) return l.descripcion;
        // Gives the first piece only; FinRenglon prints the rest, so it belongs before the next
        // line's description is requested.
        return envoltura_.Primera(l.descripcion, entrada, plantilla);
    }
    case 14: {
        if (!enlaceContable_) return QString();
        return ClaveDeNiveles(contable_, l.nivelesCuenta, kTipoCuenta).trimmed();
    }
    case 15: {
        const auto p = Partida(l);
        if (!p) return {};
        return *p;
    }
    default: return {};
    }
}

int RenglonesImpresos::FinRenglon(impresion::Impresora& imp) { return envoltura_.Resto(imp); }

}  // namespace provexa::solicitudes
