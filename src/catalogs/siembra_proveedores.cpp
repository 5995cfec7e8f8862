#include "catalogs/siembra_proveedores.h"

#include "core/siembra_nucleo.h"

namespace provexa {

bool SiembraDatosProveedores(sql::Conexion& con)
{
    // Supplier 0 is the reserved row documents name for "no supplier"; supplier 1 is the one a
    // new company starts with.
    static const std::vector<QVariantList> proveedores = {
        {0, 1, QStringLiteral("")},
        {1, 1, QStringLiteral("PROVEXA, SERVICIOS DE SISTEMAS")},
    };
    // The federal entities by their official number, which the supplier window stores.
    static const char* const estados[] = {
        "AGUASCALIENTES", "BAJA CALIFORNIA", "BAJA CALIFORNIA SUR", "CAMPECHE", "COAHUILA", "COLIMA", "CHIAPAS",
        "CHIHUAHUA", "CIUDAD DE MÉXICO", "DURANGO", "GUANAJUATO", "GUERRERO", "HIDALGO", "JALISCO", "MÉXICO",
        "MICHOACÁN", "MORELOS", "NAYARIT", "NUEVO LEÓN", "OAXACA", "PUEBLA", "QUERÉTARO", "QUINTANA ROO",
        "SAN LUIS POTOSÍ", "SINALOA", "SONORA", "TABASCO", "TAMAULIPAS", "TLAXCALA", "VERACRUZ", "YUCATÁN",
        "ZACATECAS"};
    std::vector<QVariantList> filasEstados;
    for (int i = 0; i < int(std::size(estados)); ++i) filasEstados.push_back({i + 1, QString::fromUtf8(estados[i])});
    return SiembraFilas(con, QStringLiteral("GEN_Proveedor"),
                        {QStringLiteral("PRO_Clave"), QStringLiteral("PRO_TipoProveedor"), QStringLiteral("PRO_Nombre")},
                        1, proveedores) &&
           SiembraFilas(con, QStringLiteral("GEN_Estado"), {QStringLiteral("ESA_Clave"), QStringLiteral("ESA_Descripcion")},
                        1, filasEstados);
}

}  // namespace provexa
