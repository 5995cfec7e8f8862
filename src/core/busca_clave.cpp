/*
 * Looks up one key and its description with a single SELECT. Values are bound, but table and
 * column names cannot be, so they are checked before they are joined into the text. BuscaClave
 * folds a missing key and a failure into false; Busca keeps them apart.
 */
#include "core/busca_clave.h"

#include "core/basedatos.h"
#include "core/lectura_interna.h"
#include "platform/sql/dialecto.h"

namespace provexa {

bool cBuscaCLAVE::BuscaClave(const ConexionRef& con, const QString& Tabla, const QString& CampoClave,
                             const QString& CampoDescripcion, const CondicionSQL& SqlRestrict,
                             const QVariant& ValorClave, QString& valorDescripcion, bool Numerico)
{
    return Busca(con, Tabla, CampoClave, CampoDescripcion, SqlRestrict, ValorClave, valorDescripcion, Numerico) ==
           ResultadoBusca::Encontrada;
}

ResultadoBusca cBuscaCLAVE::Busca(const ConexionRef& con, const QString& Tabla, const QString& CampoClave,
                                  const QString& CampoDescripcion, const CondicionSQL& SqlRestrict,
                                  const QVariant& ValorClave, QString& valorDescripcion, bool Numerico)
{
    RecordsetRef rs;
    if (con && sql::EsIdentificador(Tabla) && EsColumnaSQL(CampoClave) && EsColumnaSQL(CampoDescripcion)) {
        QString texto = QStringLiteral("SELECT ") + CampoClave + QStringLiteral(", ") + CampoDescripcion +
                        QStringLiteral(" FROM ") + Tabla + QStringLiteral(" WHERE ") + CampoClave + QStringLiteral(" = ?");
        QVariantList valores{Numerico ? interno::ValorEnlazable(interno::NumeroDe(ValorClave))
                                      : QVariant(ValorClave.toString())};
        if (!SqlRestrict.Vacia()) {
            // The parentheses keep an OR inside the restriction from escaping the key test: "a = ?
            // OR b = ?" must not match rows with another key. Its values follow the key's, in the
            // order of the placeholders.
            texto += QStringLiteral(" AND (") + SqlRestrict.texto + QLatin1Char(')');
            valores += SqlRestrict.valores;
        }
        // ManejaErrorBD also reads Err(), so an older error must not remain there.
        sql::Err().Clear();
        rs = con->Ejecuta(texto, valores);
    } else {
        sql::Err().Raise(sql::hresult::kErroresEnComando,
                         QStringLiteral("Búsqueda de clave con un nombre de tabla o columna no válido."));
        if (con) {
            // The handler shows nothing for kErroresEnComando in Err(); it reports from the
            // connection's list, emptied first so older errors are not shown again.
            con->LimpiaErrores();
            con->RegistraError(sql::nativo::kSintaxis, sql::Err().Description, sql::hresult::kErroresEnComando);
        }
    }
    if (!rs) {
        // This form of the handler drops the retry answer: the search is not repeated even if the
        // user reconnects.
        ManejaErrorBD(con);
        return ResultadoBusca::Falla;
    }
    if (rs->EOF_()) {
        valorDescripcion.clear();
        CierraRecordset(rs);
        return ResultadoBusca::NoExiste;
    }
    const QVariant d = rs->Campo(1);
    valorDescripcion = d.isNull() ? QString() : d.toString();
    CierraRecordset(rs);
    return ResultadoBusca::Encontrada;
}

}  // namespace provexa
