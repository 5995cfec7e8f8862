/*
 * Adapts the shared payment-document list routines to one kind of document. A single descriptor
 * holds its tables, column prefixes, log module and texts, and reading, saving and cancelling all
 * pass it on, while the next folio takes only the header table from it. The save runs the field
 * checks itself before delegating. Reading returns a version along with the data, and cancelling
 * takes one.
 */
#include "treasury/pagos/cadena_productiva.h"

#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/bitacora.h"
#include "core/version_documento.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/conexion.h"
#include "treasury/pagos/documentos_pago.h"
#include "treasury/pagos/folio_pago.h"

namespace provexa::pagos {

const ListaDocumentosPago& ListaCadena()
{
    using namespace textos_cadena;
    // Built on the first call and shared by reference afterwards. The values are matched by
    // position and many neighbours are plain texts, so two swapped ones would still compile.
    static const ListaDocumentosPago l{QStringLiteral("CXP_CadenaProductiva"),
                                       QStringLiteral("CAP_"),
                                       QStringLiteral("CXP_CadenaProductivaDet"),
                                       QStringLiteral("CPD_"),
                                       {QStringLiteral("CAP_FechaVence")},
                                       PoliticaCadena().ordenVigentes,
                                       modulo_bitacora::kCadenaProductiva,
                                       QStringLiteral("Cadena productiva No.: "),
                                       kOtraCadena,
                                       kTituloCadena,
                                       kPreguntaCadena1,
                                       kPreguntaCadena2,
                                       kCadenaPagada,
                                       kCadenaCanceladaExito};
    return l;
}

std::optional<RechazoCadena> ValidaCadena(const DatosCadena& d, bool cancelada)
{
    using namespace textos_cadena;
    // The order is the priority, as the first failing rule wins: folio 0 with an invalid date
    // reports the folio. The conditions are all evaluated while the table is built, so none may
    // rely on an earlier one having passed.
    const std::pair<bool, RechazoCadena> reglas[] = {
        {d.folio <= 0, {kFaltaFolioCadena, CampoCadena::Folio}},
        {!d.fecha.isValid(), {kFaltaFechaCadena, CampoCadena::Fecha}},
        {!d.fechaVence.isValid(), {kFaltaVence, CampoCadena::FechaVence}},
        {cancelada, {kCadenaCancelada, CampoCadena::Folio}},
    };
    for (const auto& [falla, rechazo] : reglas)
        if (falla) return rechazo;
    return std::nullopt;
}

int32_t SiguienteFolioCadena(const ConexionRef& con)
{
    return SiguienteFolioPago(con, {ListaCadena().cabeza, QStringLiteral("CAP_Folio")});
}

std::optional<CadenaGuardada> LeeCadena(const ConexionRef& con, int32_t folio, bool& ok)
{
    const auto g = LeeListaDocumentosPago(con, ListaCadena(), folio, ok);
    // Nothing comes back both for a failed reading and for an absent document; ok is left as the
    // list routine set it.
    if (!g) return std::nullopt;
    CadenaGuardada c;
    c.datos.folio = folio;
    c.datos.fecha = g->fecha;
    // Position 0 is the due date because CAP_FechaVence is the only extra date column in the
    // descriptor. The total's text is not filled in here.
    c.datos.fechaVence = g->fechasExtra.at(0);
    c.datos.documentos = g->documentos;
    c.estatus = g->estatus;
    c.version = g->version;
    return c;
}

ResultadoGuardaCadena GuardaCadena(const ConexionRef& con, long usuario, DatosCadena& d)
{
    // What the window refuses before it saves is refused for every caller of the save.
    if (const auto rechazo = ValidaCadena(d, false))
        return {ResultadoGuardaCadena::Estado::Rechazada, rechazo->mensaje};
    // The extra dates must follow the order of the descriptor's extra columns, here just the due
    // date.
    return GuardaListaDocumentosPago(con, usuario, ListaCadena(), d.folio, d.fecha, {d.fechaVence}, d.documentos, d.textoTotal);
}

bool CancelaCadena(const ConexionRef& con, long usuario, int32_t folio, int64_t version, const QString& textoTotal)
{
    return CancelaListaDocumentosPago(con, usuario, ListaCadena(), folio, version, textoTotal);
}

}  // namespace provexa::pagos
