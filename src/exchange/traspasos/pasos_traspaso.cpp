/*
 * Runs single lines under a savepoint, sorts their failures by what the run can still do, and
 * shows or commits the result. EjecutaLinea clears the error state, and the other functions then
 * read the first error left on the connection, so they must be called before another statement
 * changes it.
 */
#include "exchange/traspasos/pasos_traspaso.h"

#include "platform/dialogs/dialogos.h"
#include "platform/sql/errores.h"

namespace provexa::traspasos {

Icono IconoFinTraspaso(const ResultadoTraspaso& r)
{
    // A row the company had and the run replaced, removed or kept is worth a look, as a line left
    // out is.
    return r.noCargadas.empty() && r.omitidos == 0 && r.sinReferencia == 0 && r.reemplazados == 0 && r.borrados == 0 &&
                   r.conservados.isEmpty()
               ? Icono::Informacion
               : Icono::Exclamacion;
}

FallaLinea ClasificaFalla(sql::Conexion& con)
{
    // Tested before any error number: without an open transaction the run cannot go on, whatever
    // the error was.
    if (!con.EstaAbierta() || !con.EnTransaccion()) return FallaLinea::Perdida;
    const long nativo = NativoFalla(con);
    if (nativo == sql::nativo::kConexionPerdida || nativo == sql::nativo::kServidorInaccesible)
        return FallaLinea::Perdida;
    if (sql::Err().Number == sql::hresult::kViolacionIntegridad || nativo == sql::nativo::kClaveDuplicada ||
        nativo == sql::nativo::kConflictoReferencia || nativo == sql::nativo::kNuloNoPermitido)
        return FallaLinea::Integridad;
    return FallaLinea::Otra;
}

bool EjecutaLinea(sql::Conexion& con, const std::function<bool()>& cuerpo)
{
    // NativoFalla and DescripcionFalla take the first error, so one left from an earlier line
    // would be reported as this line's.
    con.LimpiaErrores();
    sql::Err().Clear();
    return con.Atomico(cuerpo);
}

// Gives -1 when the connection holds no error.
long NativoFalla(const sql::Conexion& con) { return con.Errors().isEmpty() ? -1 : con.Errors().first().nativo; }

QString DescripcionFalla(const sql::Conexion& con)
{
    return con.Errors().isEmpty() ? sql::Err().Description : con.Errors().first().descripcion;
}

void MuestraFallaTraspaso(const sql::Conexion& con, const QString& prefijo)
{
    Mensaje(prefijo + QString::number(NativoFalla(con)) + QStringLiteral("  ") + DescripcionFalla(con), Icono::Critico,
            QStringLiteral("ERROR"));
}

bool ConfirmaTraspaso(sql::Transaccion& t)
{
    if (t.Confirma()) return true;
    MuestraFallaTraspaso(t.con(), QStringLiteral("Error Número: "));
    return false;
}

}  // namespace provexa::traspasos
