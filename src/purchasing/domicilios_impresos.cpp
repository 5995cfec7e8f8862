/*
 * Builds one-line addresses by joining only the parts that have text, so an absent part leaves no
 * doubled separator.
 */
#include "purchasing/domicilios_impresos.h"

#include <QRegularExpression>

namespace provexa::compras {

QString UneNoVacios(const QStringList& partes, const QString& separador)
{
    QStringList t;
    for (const QString& p : partes)
        if (!p.trimmed().isEmpty()) t << p.trimmed();
    return t.join(separador);
}

QString LineaDomicilioProveedor(const QString& calle, const QString& exterior, const QString& interior,
                                const QString& colonia, const QString& codigoPostal)
{
    // Only a code made wholly of zeros is dropped: "00000" disappears, "01000" stays.
    static const QRegularExpression ceros(QStringLiteral("^0+$"));
    const QString cp = codigoPostal.trimmed();
    return UneNoVacios({calle, exterior, interior, colonia, ceros.match(cp).hasMatch() ? QString() : cp});
}

QString LineaOficinaCotizacion(const QString& calle, const QString& referencia, const QString& colonia, const QString& fax,
                               const QString& telefono)
{
    const QString numeroFax = fax.trimmed();
    // The inner joins run first, so a group with no parts becomes empty and the outer join drops
    // it. Without a fax, the telephone stands alone with no comma.
    return UneNoVacios({UneNoVacios({calle, referencia, colonia}),
                        UneNoVacios({numeroFax.isEmpty() ? QString() : QStringLiteral("O VIA FAX AL:   ") + numeroFax, telefono},
                                    QStringLiteral(", "))},
                       QStringLiteral("  "));
}

}  // namespace provexa::compras
