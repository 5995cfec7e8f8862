#pragma once
// Addresses as the purchasing printouts show them: the parts they have, each once, and nothing
// for those they lack.

#include <QString>
#include <QStringList>

namespace provexa::compras {

// The trimmed texts that are not blank, joined by `separador`.
QString UneNoVacios(const QStringList& partes, const QString& separador = QStringLiteral(" "));
// Street, outside and inside number, district and postal code; a postal code of 0 is what the
// supplier loader stores for none.
QString LineaDomicilioProveedor(const QString& calle, const QString& exterior, const QString& interior,
                                const QString& colonia, const QString& codigoPostal);
// The office a request for quotation is sent back to: street, reference and district, then
// "O VIA FAX AL:" only with a fax number, and the telephone.
QString LineaOficinaCotizacion(const QString& calle, const QString& referencia, const QString& colonia, const QString& fax,
                               const QString& telefono);

}  // namespace provexa::compras
