#pragma once
// The company's passwords the tests type, set in a company as its administrator sets them.

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "core/claves_empresa.h"

namespace provexa::pruebas {

inline void FijaClavesDePrueba(sql::Conexion& con, std::initializer_list<std::pair<const char*, const char*>> claves)
{
    for (const auto& [nombre, valor] : claves)
        ASSERT_TRUE(GuardaClaveEmpresa(con, QString::fromLatin1(nombre), QString::fromLatin1(valor), accion_clave::kFijada, 1))
            << nombre;
}

// The authorisation masters: the directions' prefixes and the purchasing and stock masters.
inline void FijaMaestrasDePrueba(sql::Conexion& con)
{
    FijaClavesDePrueba(con, {{"Autorizacion/PrefijoSubdireccion", "QSUBDIR"},
                             {"Autorizacion/PrefijoDireccion", "QDIRECC"},
                             {"Autorizacion/MaestraCompras", "MBLYQDTE"},
                             {"Autorizacion/MaestraStock", "QRVWPZ"}});
}

// The passwords of the official receipt's capture modes.
inline void FijaClavesRecibosDePrueba(sql::Conexion& con)
{
    FijaClavesDePrueba(con, {{"Recibos/ClaveAnterior", "QvLmz"},
                             {"Recibos/ClaveSaldosIniciales", "KtWepuni"},
                             {"Recibos/ClaveNoValidar", "ZiHbc"}});
}

}  // namespace provexa::pruebas
