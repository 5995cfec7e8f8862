#include "platform/sql/transaccion_indivisible.h"

namespace provexa::sql {
namespace {

thread_local const Conexion* conexionIndivisibleDelHilo = nullptr;

}  // namespace

TransaccionIndivisible::TransaccionIndivisible(const Conexion& con) : previa_(conexionIndivisibleDelHilo)
{
    conexionIndivisibleDelHilo = &con;
}

TransaccionIndivisible::~TransaccionIndivisible() { conexionIndivisibleDelHilo = previa_; }

bool TransaccionIndivisible::Activa(const Conexion& con) { return conexionIndivisibleDelHilo == &con; }

}  // namespace provexa::sql
