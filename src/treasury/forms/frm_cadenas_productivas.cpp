/*
 * Adapts the shared folio and document list window to productive chains: it supplies the list, the
 * policy, the captions and one extra date, the due date. The base class runs the window and calls
 * Valida, which passes the typed values to the chain's own rules.
 */
#include "treasury/forms/frm_cadenas_productivas.h"

#include <QDate>

namespace provexa::pagos {

frmCadenasProductivas::frmCadenasProductivas(QWidget* padre)
    : VentanaListaFolio(QStringLiteral("frmCadenasProductivas"), ListaCadena(), PoliticaCadena(),
                        QStringLiteral("Folio del cheque generado"),
                        QStringLiteral("Fecha con la que se subio a la cadena productiva"),
                        {{QStringLiteral("txtFechaVence"), QStringLiteral("Vencimiento"),
                          QStringLiteral("Fecha con la que se subio a la cadena productiva")}},
                        padre)
{
    txtFechaVence = fechasExtra_.value(0);
}

std::optional<VentanaListaFolio::RechazoVentanaLista> frmCadenasProductivas::Valida(
    int32_t folio, const QDate& fecha, const std::vector<QDate>& fechasExtra, bool cancelada) const
{
    DatosCadena d;
    d.folio = folio;
    d.fecha = fecha;
    // A missing extra date becomes an invalid QDate, left for ValidaCadena to judge.
    d.fechaVence = fechasExtra.empty() ? QDate() : fechasExtra[0];
    const auto r = ValidaCadena(d, cancelada);
    if (!r) return std::nullopt;
    // The number names the field at fault: 1 the date, 2 the due date, 0 otherwise.
    return RechazoVentanaLista{r->mensaje, r->campo == CampoCadena::Fecha        ? 1
                                           : r->campo == CampoCadena::FechaVence ? 2
                                                                                 : 0};
}

}  // namespace provexa::pagos
