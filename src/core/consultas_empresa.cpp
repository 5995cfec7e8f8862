#include "core/consultas_empresa.h"

#include "core/sesion.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/dialecto.h"

namespace provexa {
namespace {

// The first column of the first row of a one-value query on gConexion, trimmed; `siNoHay` when
// there is no connection, no row or the statement failed.
QString PrimerValor(const QString& sql, const QVariantList& valores, const QString& siNoHay = {},
                    bool* huboFila = nullptr)
{
    if (huboFila) *huboFila = false;
    if (!gConexion) return siNoHay;
    const RecordsetRef rs = gConexion->Ejecuta(sql, valores);
    if (!rs || rs->State() == sql::Recordset::Cerrado || rs->EOF_()) return siNoHay;
    if (huboFila) *huboFila = true;
    const QString v = rs->Campo(0).toString().trimmed();
    rs->Close();
    return v;
}

QString CampoEmpresa(const char* columna)
{
    return PrimerValor(QStringLiteral("SELECT %1 FROM GEN_Empresa WHERE EMP_Clave = ?").arg(QLatin1String(columna)),
                       {gEmpClave});
}

}  // namespace

QString NombreEmpresa() { return CampoEmpresa("EMP_Nombre"); }
QString RutaFisicaRespaldo() { return CampoEmpresa("EMP_RutaFisicaRespaldo"); }
QString RutaLogicaRespaldo() { return CampoEmpresa("EMP_RutaLogicaRespaldo"); }

QString PartidaAlternaDestino(long destino)
{
    const QString blanco = QStringLiteral(" ");
    if (destino == 0) return blanco;
    bool fila = false;
    const QString v = PrimerValor(
        QStringLiteral("SELECT INV_DestinoPartidaAlterna FROM INV_DestinosPartidas WHERE INV_DestinoClave = ? "
                       "AND EMP_Clave = ?"),
        {qlonglong(destino), gEmpClave}, blanco, &fila);
    return fila ? v : blanco;
}

QString NombreResponsableAlmacen(short& almacen, int cual)
{
    if (almacen == 0) almacen = 1;
    const char* columna = cual == responsable::kControlInventarios ? "ALM_NombreControlInventarios"
                          : cual == responsable::kAlmacenista      ? "ALM_NombreAlmacenista"
                                                                   : nullptr;
    if (!columna) return {};
    return PrimerValor(QStringLiteral("SELECT %1 FROM INV_Almacen WHERE ALM_Clave = ? AND EMP_Clave = ?")
                           .arg(QLatin1String(columna)),
                       {int(almacen), gEmpClave});
}

bool ValidaAlmacenUsuario(int almacen)
{
    if (almacen == 0 || gAlmacenUsuario == 0 || almacen == gAlmacenUsuario) return true;
    Mensaje(textos::kAlmacenNoAutorizado, Icono::Informacion);
    return false;
}

long CuentaRegistros(const QString& tabla)
{
    if (!sql::EsIdentificador(tabla)) return -1;
    sql::Comando& c = ComandoGlobal();
    c.ActiveConnection = gConexionMenu;
    c.CommandType = sql::adCmdText;
    c.CommandText = QStringLiteral("SELECT COUNT(*) as TotalRegistros FROM ") + tabla;
    c.Parameters.clear();
    const RecordsetRef rs = c.Execute();
    if (!rs || rs->EOF_()) return -1;
    const long n = rs->Campo(QStringLiteral("TotalRegistros")).toLongLong();
    rs->Close();
    return n;
}

}  // namespace provexa
