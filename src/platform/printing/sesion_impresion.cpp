/*
 * Defines, once for the whole program, the objects the header declares extern.
 */
#include "platform/printing/sesion_impresion.h"

namespace provexa {

impresion::Impresora gImpresora;
QString gNombreImpresora;
QString gFormatoImpresion;

}  // namespace provexa
