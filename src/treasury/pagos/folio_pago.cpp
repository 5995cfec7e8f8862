#include "treasury/pagos/folio_pago.h"

#include <algorithm>

#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/folios.h"
#include "platform/sql/conexion.h"

namespace provexa::pagos {

namespace {

// Rows a statement: a payout's few hundred documents stay far below every engine's limit of values.
constexpr size_t kRenglonesPorSentenciaFolioPago = 100;

}  // namespace

TransaccionPago::TransaccionPago(const ConexionRef& con) : con_(con)
{
    if (!con_->BeginTrans() || !BloqueaEleccionFolio(*con_, kTurnoPagos)) {
        Falla();
        return;
    }
    abierta_ = true;
}

TransaccionPago::~TransaccionPago()
{
    if (con_->EnTransaccion()) con_->RollbackTrans();
}

void TransaccionPago::Falla()
{
    ManejaErrorBD(con_);
    Deshace();
}

void TransaccionPago::Deshace()
{
    if (con_->EnTransaccion()) con_->RollbackTrans();
    abierta_ = false;
}

bool TransaccionPago::Confirma()
{
    if (!con_->CommitTrans()) {
        Falla();
        return false;
    }
    abierta_ = false;
    return true;
}

int32_t SiguienteFolioPago(const ConexionRef& con, const TablaFolioPago& t)
{
    const RecordsetRef rs =
        LeeConReintento(con, QStringLiteral("SELECT COALESCE(MAX(") + t.folio + QStringLiteral("), 0) FROM ") + t.tabla);
    if (!rs) return 0;
    return NuloALargo(rs->Campo(0)) + 1;
}

std::optional<int32_t> FolioLibrePago(sql::Conexion& con, const TablaFolioPago& t, int32_t folio)
{
    const RecordsetRef rs = con.Ejecuta(QStringLiteral("SELECT COALESCE(MAX(") + t.folio +
                                            QStringLiteral("), 0), SUM(CASE WHEN ") + t.folio +
                                            QStringLiteral(" = ? THEN 1 ELSE 0 END) FROM ") + t.tabla,
                                        {folio});
    if (!rs) return std::nullopt;
    if (NuloALargo(rs->Campo(1)) == 0) return folio;
    return FolioSiguiente(con, rs->Campo(0).toLongLong());
}

QString NotaFolioTomadoPago(int32_t tecleado, int32_t guardado, const QString& documento)
{
    if (tecleado == guardado) return {};
    return QStringLiteral("El folio ") + QString::number(tecleado) + QStringLiteral(" ya ha sido utilizado por ") +
           documento + QStringLiteral(". El folio actual se cambiará a: ") + QString::number(guardado);
}

bool InsertaRenglonesPago(sql::Conexion& con, const QString& tabla, const QStringList& columnas,
                          const std::vector<QVariantList>& filas)
{
    const QString marcas = QLatin1Char('(') + QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                           QLatin1Char(')');
    for (size_t i = 0; i < filas.size(); i += kRenglonesPorSentenciaFolioPago) {
        QStringList grupos;
        QVariantList v;
        for (size_t j = i; j < std::min(filas.size(), i + kRenglonesPorSentenciaFolioPago); ++j) {
            grupos << marcas;
            v << filas[j];
        }
        if (con.EjecutaCambio(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") +
                                  columnas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ") +
                                  grupos.join(QStringLiteral(", ")),
                              v) < 0)
            return false;
    }
    return true;
}

std::vector<RenglonDocumento> RenglonesDocumentoPago(sql::Recordset& rs, bool conCuenta)
{
    std::vector<RenglonDocumento> v;
    for (; !rs.EOF_(); rs.MoveNext()) {
        RenglonDocumento r;
        r.tipo = NuloALargo(rs.Campo(0));
        r.anio = NuloALargo(rs.Campo(1));
        r.clave = NuloATexto(rs.Campo(2));
        r.folioDoc = NuloALargo(rs.Campo(3));
        r.nombre = NuloATexto(rs.Campo(4));
        r.importe = ImporteLeido(rs.Campo(5));
        if (conCuenta) r.cuenta = NuloATexto(rs.Campo(6));
        v.push_back(std::move(r));
    }
    return v;
}

std::vector<DocumentoAPagar> DocumentosAPagarDe(const std::vector<RenglonDocumento>& renglones)
{
    std::vector<DocumentoAPagar> v;
    v.reserve(renglones.size());
    for (const RenglonDocumento& r : renglones) v.push_back({r.tipo, r.anio, r.clave, r.folioDoc});
    return v;
}

}  // namespace provexa::pagos
