#include "treasury/caja/envio_caja.h"

#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/bitacora.h"
#include "core/moneda_bd.h"
#include "core/sesion.h"
#include "treasury/pagos/folio_pago.h"

namespace provexa::caja {

using namespace pagos;
using namespace textos_envio_caja;

const ListaDocumentosPago& ListaEnvioCaja()
{
    static const ListaDocumentosPago l{QStringLiteral("CXP_CajaPagadora"),
                                       QStringLiteral("CAJ_"),
                                       QStringLiteral("CXP_CajaPagadoraDet"),
                                       QStringLiteral("CJD_"),
                                       {},
                                       {PagoRetenedor::Caja, PagoRetenedor::Cadena, PagoRetenedor::Cheque},
                                       modulo_bitacora::kEnvioCajaPagadora,
                                       QStringLiteral("Caja Pagadora No.: "),
                                       kOtroEnvio,
                                       kTituloEnvio,
                                       kPreguntaEnvio1,
                                       kPreguntaEnvio2,
                                       kEnvioPagado,
                                       kEnvioCanceladoExito};
    return l;
}

namespace {

// The cash office's limit read from its column digit for digit: the parameters loaded at login
// hold it as a double, which past fifteen digits is another amount. A Null limit, no parameter
// row, or a failed read (told by the database-error handler) read as 0, so that nothing goes to
// the cash office on a limit not known.
Moneda LimiteCajaPagadora(const ConexionRef& con, int empresa)
{
    if (!con) return {};
    const RecordsetRef rs =
        EjecutaSP(con, false,
                  QStringLiteral("SELECT PAR_LimiteCajaPagadora FROM GEN_Empresa_Parametros WHERE PAR_ClaveEmpresa = ?"),
                  {empresa});
    if (!rs || rs->EOF_()) return {};
    return LeeMoneda(rs->Campo(0));
}

}  // namespace

PoliticaGrid PoliticaCajaPagadora(const ConexionRef& con, int empresa)
{
    PoliticaGrid p;
    p.ordenVigentes = ListaEnvioCaja().ordenVigentes;
    p.conIva = p.comparaProveedor = p.conParcialidadesAnteriores = false;
    p.conParcialidades = true;
    p.columnaCta = true;
    p.anioEnDuplicado = true;
    p.anioSimpleAlBorrar = true;
    // A Null limit reads as 0: nothing with an amount goes to the cash office.
    p.limite = LimiteCajaPagadora(con, empresa);
    return p;
}

std::optional<RechazoEnvioCaja> ValidaEnvioCaja(const DatosEnvioCaja& d, bool cancelado)
{
    if (d.folio <= 0) return RechazoEnvioCaja{kFaltaFolioEnvio, CampoEnvioCaja::Folio};
    if (!d.fecha.isValid()) return RechazoEnvioCaja{kFaltaFechaEnvio, CampoEnvioCaja::Fecha};
    if (cancelado) return RechazoEnvioCaja{kEnvioCancelado, CampoEnvioCaja::Folio};
    return std::nullopt;
}

int32_t SiguienteFolioEnvioCaja(const ConexionRef& con)
{
    return SiguienteFolioPago(con, {ListaEnvioCaja().cabeza, QStringLiteral("CAJ_Folio")});
}

std::optional<EnvioCajaGuardado> LeeEnvioCaja(const ConexionRef& con, int32_t folio, bool& ok)
{
    const auto g = LeeListaDocumentosPago(con, ListaEnvioCaja(), folio, ok);
    if (!g) return std::nullopt;
    EnvioCajaGuardado e;
    e.datos.folio = folio;
    e.datos.fecha = g->fecha;
    e.datos.documentos = g->documentos;
    e.estatus = g->estatus;
    e.version = g->version;
    return e;
}

ResultadoEnvioCaja GuardaEnvioCaja(const ConexionRef& con, long usuario, DatosEnvioCaja& d)
{
    // What the window refuses before it saves is refused for every caller of the save.
    if (const auto rechazo = ValidaEnvioCaja(d, false)) return {ResultadoEnvioCaja::Estado::Rechazada, rechazo->mensaje};
    return GuardaListaDocumentosPago(con, usuario, ListaEnvioCaja(), d.folio, d.fecha, {}, d.documentos, d.textoTotal);
}

bool CancelaEnvioCaja(const ConexionRef& con, long usuario, int32_t folio, int64_t version, const QString& textoTotal)
{
    return CancelaListaDocumentosPago(con, usuario, ListaEnvioCaja(), folio, version, textoTotal);
}

}  // namespace provexa::caja
