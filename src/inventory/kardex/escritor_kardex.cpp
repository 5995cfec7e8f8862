#include "inventory/kardex/escritor_kardex.h"

namespace provexa {

EscritorKardex::EscritorKardex(sql::Conexion& con, int empresa)
    : empresa_(empresa), motor_(con.motor()),
      lote_(con,
            QStringLiteral("INSERT INTO INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Fecha, KAR_Consecutivo, "
                           "KAR_ForClave, KAR_Folio, KAR_Tipo, TES_Clave, TOD_Clave, KAR_Observacion, KAR_Cantidad, "
                           "KAR_Importe, KAR_Costo, KAR_Existencia, KAR_VendidoOCompradoA, KAR_FechaProcesada) VALUES "),
            {TipoValor::Entero, TipoValor::Texto, TipoValor::Entero, TipoValor::Fecha, TipoValor::Entero,
             TipoValor::Entero, TipoValor::Entero, TipoValor::Entero, TipoValor::Entero, TipoValor::Entero,
             TipoValor::Texto, TipoValor::Decimal, TipoValor::Decimal, TipoValor::Decimal, TipoValor::Decimal,
             TipoValor::Texto, TipoValor::Fecha},
            QString(), 150)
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
