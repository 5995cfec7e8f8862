# provexa_area(<area> [DEPENDS areas...] [LIBS libs...] [FORMS_LIBS libs...])
#
# src/<area>/ holds the rules: every .cpp under it except those under a forms/ or controls/
# folder goes into provexa_<area>, which links Qt Core, Sql and Gui but never Widgets.
# Files under forms/ or controls/ go into provexa_<area>_forms, which adds Widgets and
# PrintSupport. Files under app/ belong to the executable.
# Library files compile in batches (CMake's unity build): one compile includes several files of
# one library, so the shared headers are parsed and the common templates instantiated once per
# batch. Names at file scope (unnamed namespaces, static functions, constants) must therefore be
# unique within a library. PROVEXA_LOTE_UNIDAD=1 compiles one file per compile.
set(PROVEXA_LOTE_UNIDAD 8 CACHE STRING "Library files per compile (1: one compile per file)")

function(provexa_unidad destino)
  if(PROVEXA_LOTE_UNIDAD GREATER 1)
    set_target_properties(${destino} PROPERTIES UNITY_BUILD ON
                          UNITY_BUILD_BATCH_SIZE ${PROVEXA_LOTE_UNIDAD})
  endif()
  # moc reads only the library's own headers: it need not wait until the libraries this one
  # links are built, which would run the areas' compiles one area after another.
  set_target_properties(${destino} PROPERTIES AUTOGEN_ORIGIN_DEPENDS OFF)
endfunction()

function(provexa_area area)
  cmake_parse_arguments(A "" "" "DEPENDS;LIBS;FORMS_LIBS" ${ARGN})
  file(GLOB_RECURSE fuentes CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${area}/*.cpp ${CMAKE_SOURCE_DIR}/src/${area}/*.h)
  set(reglas)
  set(formas)
  foreach(f IN LISTS fuentes)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src/${area} ${f})
    if(rel MATCHES "(^|/)app/")
      continue()
    elseif(rel MATCHES "(^|/)(forms|controls)/")
      list(APPEND formas ${f})
    else()
      list(APPEND reglas ${f})
    endif()
  endforeach()

  add_library(provexa_${area} STATIC ${CMAKE_SOURCE_DIR}/cmake/vacio.cpp ${reglas})
  provexa_unidad(provexa_${area})
  target_include_directories(provexa_${area} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(provexa_${area} PUBLIC Qt6::Core Qt6::Sql Qt6::Gui ${A_LIBS})
  provexa_usa_pch(provexa_${area} reglas)
  foreach(d IN LISTS A_DEPENDS)
    target_link_libraries(provexa_${area} PUBLIC provexa_${d})
  endforeach()

  add_library(provexa_${area}_forms STATIC ${CMAKE_SOURCE_DIR}/cmake/vacio.cpp ${formas})
  provexa_unidad(provexa_${area}_forms)
  target_link_libraries(provexa_${area}_forms PUBLIC provexa_${area} Qt6::Widgets
                        Qt6::PrintSupport ${A_FORMS_LIBS})
  provexa_usa_pch(provexa_${area}_forms formas)
  foreach(d IN LISTS A_DEPENDS)
    target_link_libraries(provexa_${area}_forms PUBLIC provexa_${d}_forms)
  endforeach()
  set_property(GLOBAL APPEND PROPERTY PROVEXA_AREAS ${area})
endfunction()
