/*
 * Keeps one table of procedures for the whole program, keyed by lower-case name, and runs them on
 * a caller's connection. An empty reference always means failure, with the reason left in the
 * connection's errors.
 */
#include "platform/sql/procedimientos.h"

#include <QHash>

namespace provexa::sql {
namespace {

QHash<QString, Procedimiento>& Registro()
{
    // Built at first use, so static initialisers in other files can register in whatever order
    // they run.
    static QHash<QString, Procedimiento> r;
    return r;
}

constexpr long kProcedimientoInexistente = 2812;

}  // namespace

bool LlamadaProcedimiento::Falla(long nativo, const QString& texto)
{
    con.RegistraError(nativo, texto, hresult::kErroresEnComando);
    return false;
}

void RegistraProcedimiento(const QString& nombre, Procedimiento p)
{
    // Registering a name again, in whatever case, replaces the earlier function.
    Registro().insert(nombre.toLower(), std::move(p));
}

bool ExisteProcedimiento(const QString& nombre) { return Registro().contains(nombre.toLower()); }

RecordsetRef EjecutaProcedimiento(Conexion& con, const QString& nombre, const QVariantList& valores)
{
    con.LimpiaErrores();
    const auto it = Registro().constFind(nombre.trimmed().toLower());
    if (it == Registro().constEnd()) {
        con.RegistraError(kProcedimientoInexistente,
                          QStringLiteral("No se encontró el procedimiento almacenado '%1'.").arg(nombre),
                          hresult::kErroresEnComando);
        return nullptr;
    }
    if (!con.VerificaAbierta()) return nullptr;
    LlamadaProcedimiento llamada(con, valores);
    // Refers into the table, so a procedure must not register others while it runs.
    const Procedimiento& p = it.value();
    if (!con.Atomico([&] { return p(llamada); })) {
        // Errors were cleared on entry, so an empty list means the procedure gave no reason; a
        // more precise error is kept.
        if (con.Errors().isEmpty())
            con.RegistraError(nativo::kErrorGeneral,
                              QStringLiteral("El procedimiento '%1' no terminó.").arg(nombre),
                              hresult::kErroresEnComando);
        return nullptr;
    }
    // Success without rows gives a closed recordset, never an empty reference.
    return llamada.resultado ? llamada.resultado : std::make_shared<Recordset>();
}

}  // namespace provexa::sql
