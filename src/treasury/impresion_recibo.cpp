#include "treasury/impresion_recibo.h"

#include "accountinglink/mascaras_contables.h"
#include "core/valores.h"
#include "platform/printing/plantilla.h"
#include "treasury/recibos/recibo.h"

namespace provexa::recibos {

namespace {

// Indexes of the window's header fields.
constexpr int kDatoPoliza = 9, kDatoTipoPoliza = 10;
// The header field of the receipt's total.
constexpr int kCodigoTotalRecibo = 9;

// A number when the text reads as one, else the text.
QVariant NumeroOTexto(const QString& texto)
{
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant(texto.trimmed());
}

}  // namespace

DocumentoReciboOficial::DocumentoReciboOficial(sql::ConexionRef contable, ReciboImpreso recibo)
    : contable_(std::move(contable)), r_(std::move(recibo))
{
    for (int f = int(r_.lineas.size()); f > 0; --f) {
        bool algo = false;
        for (const QString& c : r_.lineas[size_t(f - 1)]) algo = algo || !c.trimmed().isEmpty();
        if (algo) {
            renglones_ = f;
            break;
        }
    }
}

QString DocumentoReciboOficial::NombreDocumento() const
{
    return QStringLiteral("Recibo oficial %1").arg(r_.folio.trimmed());
}

QString DocumentoReciboOficial::Celda(int renglon, int columna) const
{
    if (renglon < 1 || renglon > int(r_.lineas.size())) return {};
    const QStringList& fila = r_.lineas[size_t(renglon - 1)];
    return columna >= 0 && columna < fila.size() ? fila[columna] : QString();
}

QString DocumentoReciboOficial::TextoFecha(int, const QDate& fecha, int tipoFecha) const
{
    // Without a date format the date prints nothing.
    return tipoFecha >= 1 && tipoFecha <= 8 ? ui::TextoFechaFormato(fecha, tipoFecha) : QString();
}

QString DocumentoReciboOficial::PlantillaDeFecha(int, int tipoFecha, const QString& actual) const
{
    return tipoFecha >= 1 && tipoFecha <= 8 ? ui::PlantillaFecha(tipoFecha, actual) : impresion::CampoTexto(4);
}

QString DocumentoReciboOficial::PlantillaDeValor(int codigo, const QVariant& valor, const QString& plantilla) const
{
    // The total goes as its exact decimal text, which a figure's picture prints digit for digit.
    if (codigo == kCodigoTotalRecibo) return plantilla;
    if (valor.typeId() != QMetaType::QString || !plantilla.contains(QLatin1Char('#'))) return plantilla;
    return impresion::CampoTexto(int(plantilla.size()));
}

QVariant DocumentoReciboOficial::ValorEncabezado(int codigo)
{
    const auto dato = [this](int i) { return r_.datos[size_t(i)]; };
    switch (codigo) {
    case 1: return NumeroOTexto(r_.folio);
    case 2: return NumeroOTexto(dato(0));
    case 3: return dato(1);
    case 4: return dato(2);
    case 5: return dato(3);
    case 6: return dato(5);
    // Fields the window never fills: blank.
    case 7: return dato(6);
    case 8: return dato(7);
    case kCodigoTotalRecibo: return r_.total.Texto();
    case 10: return r_.ejercido ? QStringLiteral("SI") : QStringLiteral("NO");
    case 11: return dato(kDatoPoliza);
    case 12: return dato(kDatoTipoPoliza);
    case 13: {
        // The exercise date as a date; nothing while the receipt has none.
        const QDate& f = r_.fechaEjercido;
        return f.isValid() ? QVariant(f.toString(QStringLiteral("dd/MM/yyyy"))) : QVariant();
    }
    case 14: {
        const QString e = r_.estatus.trimmed();
        if (e == QLatin1String("A")) return DatosEstatus(Estatus::Ejercido).etiqueta;
        if (e == QLatin1String("B")) return DatosEstatus(Estatus::Baja).etiqueta;
        return DatosEstatus(Estatus::Comprometido).etiqueta;
    }
    default: return {};
    }
}

QDate DocumentoReciboOficial::FechaEncabezado(int) { return r_.fecha; }

QVariant DocumentoReciboOficial::ValorRenglon(int codigo, int renglon, const ui::EntradaFormato&, const QString&)
{
    const ColumnasLineas& col = r_.columnas;
    if (codigo == 21 || codigo == 22) {
        // The keys of a line whose second account level is filled.
        if (Celda(renglon, 1).trimmed().isEmpty()) return {};
        const bool cuenta = codigo == 21;
        const int desde = cuenta ? 0 : col.PrimeraCCosto();
        const int niveles = cuenta ? col.nivelesCuenta : col.nivelesCCosto;
        QStringList celdas;
        for (int i = 0; i < niveles; ++i) celdas << Celda(renglon, desde + i).trimmed();
        return ClaveDeNiveles(contable_, celdas, cuenta ? kTipoCuenta : kTipoCCosto).trimmed();
    }
    // The figures of a line with an amount, as shown.
    if (Celda(renglon, col.Importe()).trimmed().isEmpty()) return {};
    return Celda(renglon, col.Asignado() + (codigo - 23));
}

}  // namespace provexa::recibos
