/*
 * Opens the restored company database, reads from it the setting that links it to an accounting
 * database, opens that one too and asks for the entries whose documents are missing. The result is
 * a text for the user, which is also logged. The two connections belong to this code, so each
 * return after a successful opening closes what was opened.
 */
#include "admin/polizas_tras_restaurar.h"

#include <memory>

#include "accounting/polizas_sin_documento.h"
#include "accountinglink/enlace_contable.h"
#include "core/valores.h"
#include "platform/log.h"
#include "platform/sql/backup/mantenimiento_bd.h"
#include "platform/sql/recordset.h"

namespace provexa::admin {

namespace {

const QString kSinRevisar = QStringLiteral(
    "No se pudo revisar en Vantrel qué pólizas quedan de documentos que esta base de datos ya no tiene: %1");

// Copes with a null connection and with an empty error list, so a message always has a cause to
// show.
QString PrimerError(const sql::ConexionRef& con)
{
    return con && !con->Errors().isEmpty() ? con->Errors().first().descripcion : QStringLiteral("error desconocido");
}

}  // namespace

QString PolizasSinDocumentoTrasRestaurar(const sql::DatosConexion& restaurada, int empresa)
{
    auto base = std::make_shared<sql::Conexion>(restaurada);
    if (!base->Abre()) {
        EscribeLog(kSinRevisar.arg(PrimerError(base)));
        return kSinRevisar.arg(PrimerError(base));
    }
    const RecordsetRef rs = base->Ejecuta(QStringLiteral("SELECT EMP_DBaseContable FROM GEN_Empresa WHERE EMP_Clave = ?"),
                                          {empresa});
    if (!rs || rs->EOF_()) {
        if (!rs) EscribeLog(kSinRevisar.arg(PrimerError(base)));
        base->Cierra();
        return {};
    }
    const QString ajuste = NuloATexto(rs->Campo(0));
    // Fewer than two tokens in the setting counts as no accounting link, so there is nothing to
    // compare and the text stays empty.
    if (TokensEnlaceContable(ajuste).size() < 2) {
        base->Cierra();
        return {};
    }
    QString error;
    const sql::ConexionRef contable = AbreBaseContableDeAjuste(ajuste, error);
    if (!contable) {
        base->Cierra();
        EscribeLog(kSinRevisar.arg(error));
        return kSinRevisar.arg(error);
    }
    ConexionesPoliza cx;
    cx.empresa = base;
    cx.contable = contable;
    const std::optional<std::vector<PolizaSinDocumento>> polizas = PolizasSinDocumento(cx);
    QString texto;
    if (!polizas) {
        // The search uses both connections and either may have failed: the company's errors are
        // taken first, and the accounting ones when it has none.
        const QString causa = base->Errors().isEmpty() ? PrimerError(contable) : PrimerError(base);
        texto = kSinRevisar.arg(causa);
        EscribeLog(texto);
    } else if (!polizas->empty()) {
        texto = textos_polizas_sin_documento::kEncabezado + QLatin1Char('\n') + textos_polizas_sin_documento::Lista(*polizas);
        EscribeLog(QStringLiteral("Restauración de %1: %2").arg(sql::NombreDeBase(restaurada), texto));
    }
    // Closing comes last because the cause of a failure is read from the connections' error lists
    // above.
    contable->Cierra();
    base->Cierra();
    return texto;
}

}  // namespace provexa::admin
