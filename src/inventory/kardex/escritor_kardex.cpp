#include "inventory/kardex/escritor_kardex.h"

namespace provexa {
namespace {

const QStringList kColumnasKardex{
    QStringLiteral("EMP_Clave"),       QStringLiteral("PRD_Codigo"),      QStringLiteral("ALM_Clave"),
    QStringLiteral("KAR_Fecha"),       QStringLiteral("KAR_Consecutivo"), QStringLiteral("KAR_ForClave"),
    QStringLiteral("KAR_Folio"),       QStringLiteral("KAR_Tipo"),        QStringLiteral("TES_Clave"),
    QStringLiteral("TOD_Clave"),       QStringLiteral("KAR_Observacion"), QStringLiteral("KAR_Cantidad"),
    QStringLiteral("KAR_Importe"),     QStringLiteral("KAR_Costo"),       QStringLiteral("KAR_Existencia"),
    QStringLiteral("KAR_VendidoOCompradoA"), QStringLiteral("KAR_FechaProcesada"),
};
constexpr int kColumnasLlave = 5;  // the first five: EMP_Clave ... KAR_Consecutivo

// A row whose number is taken already replaces the row there, and only when something in it
// differs: a rebuild that finds most rows as they were writes almost nothing.
QString Reemplazo()
{
    QStringList asigna, difiere;
    for (int i = 0; i < kColumnasKardex.size(); ++i) {
        if (i < kColumnasLlave && i != 3) continue;  // KAR_Fecha is no part of the number
        const QString& c = kColumnasKardex[i];
        asigna << c + QStringLiteral(" = excluded.") + c;
        difiere << QStringLiteral("INV_Kardex.") + c + QStringLiteral(" IS DISTINCT FROM excluded.") + c;
    }
    return QStringLiteral(" ON CONFLICT (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Consecutivo) DO UPDATE SET ") +
           asigna.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + difiere.join(QStringLiteral(" OR "));
}

}  // namespace

EscritorKardex::EscritorKardex(sql::Conexion& con, int empresa, bool reemplaza)
    : empresa_(empresa), motor_(con.motor()),
      lote_(con,
            QStringLiteral("INSERT INTO INV_Kardex (") + kColumnasKardex.join(QStringLiteral(", ")) +
                QStringLiteral(") VALUES "),
            {TipoValor::Entero, TipoValor::Texto, TipoValor::Entero, TipoValor::Fecha, TipoValor::Entero,
             TipoValor::Entero, TipoValor::Entero, TipoValor::Entero, TipoValor::Entero, TipoValor::Entero,
             TipoValor::Texto, TipoValor::Decimal, TipoValor::Decimal, TipoValor::Decimal, TipoValor::Decimal,
             TipoValor::Texto, TipoValor::Fecha},
            reemplaza ? Reemplazo() : QString(), 150)
{
}

bool EscritorKardex::Agrega(const KardexCalculado& k)
{
    const MovimientoLeido& m = *k.origen;
    return lote_.Agrega({empresa_, m.producto, m.almacen, TextoFecha(m.fecha), k.consecutivo, m.forClave, m.folio, m.mov.tipo,
                         m.tesClave, m.todClave, m.observacion, ValorMoneda(k.cantidad, motor_),
                         ValorMoneda(k.importe, motor_), ValorMoneda(k.costo, motor_), ValorMoneda(k.existencia, motor_),
                         m.vendidoA,
                         m.fechaProcesada.isValid() ? QVariant(TextoFechaHora(m.fechaProcesada)) : QVariant()});
}

}  // namespace provexa
