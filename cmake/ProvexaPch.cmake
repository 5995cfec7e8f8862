# Precompiled headers: three carriers compile the common Qt and standard headers once, and
# every library, program and test reuses the carrier whose compile flags it shares (rules
# without widgets, forms, tests). ccache keeps hitting with them given the sloppiness set in
# the compiler launcher (CMakeLists.txt).
function(provexa_pch_portador nombre cabecera)
  add_library(${nombre} STATIC ${CMAKE_SOURCE_DIR}/cmake/vacio.cpp)
  target_link_libraries(${nombre} PRIVATE ${ARGN})
  target_precompile_headers(${nombre} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/${cabecera})
endfunction()

# provexa_usa_pch(<target> <reglas|formas|pruebas>)
function(provexa_usa_pch destino clase)
  target_precompile_headers(${destino} REUSE_FROM provexa_pch_${clase})
endfunction()
