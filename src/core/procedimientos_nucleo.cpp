/*
 * Registers, under its procedure name, a handler that writes one audit row into GEN_Bitacora from
 * the call's arguments, taken by position.
 */
#include "core/procedimientos_nucleo.h"

#include "platform/sql/procedimientos.h"

namespace provexa {

using sql::LlamadaProcedimiento;

namespace {

// BIT_InsertarRegistroBitacora (module, moment, user, action, text, workstation).
bool InsertarRegistroBitacora(LlamadaProcedimiento& p)
{
    // The text is cut to 255 characters and the workstation to 30 before the insert; a null result
    // from Ejecuta becomes false.
    return p.Ejecuta(QStringLiteral("INSERT INTO GEN_Bitacora (BIT_Modulo, BIT_Fecha, BIT_UsuarioID, BIT_Accion, "
                                    "BIT_Descripcion, BIT_Computadora) VALUES (?, ?, ?, ?, ?, ?)"),
                     {p.Arg(0).toInt(), p.Arg(1), p.Arg(2).toLongLong(), p.Arg(3).toLongLong(),
                      p.Arg(4).toString().left(255), p.Arg(5).toString().left(30)}) != nullptr;
}

}  // namespace

void RegistraProcedimientosNucleo()
{
    sql::RegistraProcedimiento(QStringLiteral("BIT_InsertarRegistroBitacora"), InsertarRegistroBitacora);
}

}  // namespace provexa
