#pragma once
// The header of an energy order on screen: the names shown beside its keys, and the acceptance
// of a new cost centre typed in its level boxes (carried to the lines already captured when the
// user agrees).

#include <QString>

#include "purchasing/orden_energeticos.h"

namespace provexa::compras {

struct NombresOE {
    QString direccion;     // lblNomTitDire: "name - holder"
    QString departamento;  // lblNomTitDepa
    QString proveedor, vehiculo, conductor;
    bool conSubdirecciones = false;  // the direction has sub-directions (its box is enabled)
};
// False after a failure reported to ManejaErrorBD.
bool NombraEncabezadoOE(const ConexionRef& con, const EncabezadoOE& e, NombresOE& n);

// A cost centre typed in the header (formatted; empty clears it): it must exist at some level,
// have a name, and at the last level be one the user may charge; a change of a cost centre
// whose lines hold products asks first and, with Yes, is written into the lines. True when it
// was taken (the order holds it); `nombre` receives its name. Refusals are told to the user.
// Looked up on the accounting connection `contable`, which the caller holds open.
bool CambiaCCostoEncabezado(const ConexionRef& contable, OrdenEnergeticos& o, const QString& nuevo,
                            const ConfiguracionOE& config, QString& nombre);

namespace textos::oe {
inline const QString kCCostoInvalido = QStringLiteral("Debe de especificar un CENTRO de COSTO válido.");
inline const QString kTituloCambioCCosto = QStringLiteral("Validación de Centros de costo");
inline const QString kCambioCCosto = QStringLiteral(
    "Se cambio el Centro de Costo del [%1] al [%2] y ya tiene capturados productos  y/o servicios\n"
    "Estos se cambiaran al nuevo centro de costos, Continuamos  ");
}  // namespace textos::oe

}  // namespace provexa::compras
