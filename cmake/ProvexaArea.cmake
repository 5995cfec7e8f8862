# provexa_area(<area> [DEPENDS areas...] [LIBS libs...] [FORMS_LIBS libs...])
#
# src/<area>/ holds the rules: every .cpp under it except those under a forms/ or controls/
# folder goes into provexa_<area>, which links Qt Core, Sql and Gui but never Widgets.
# Files under forms/ or controls/ go into provexa_<area>_forms, which adds Widgets and
# PrintSupport. Files under app/ belong to the executable.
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
  target_include_directories(provexa_${area} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(provexa_${area} PUBLIC Qt6::Core Qt6::Sql Qt6::Gui ${A_LIBS})
  provexa_usa_pch(provexa_${area} reglas)
  foreach(d IN LISTS A_DEPENDS)
    target_link_libraries(provexa_${area} PUBLIC provexa_${d})
  endforeach()

  add_library(provexa_${area}_forms STATIC ${CMAKE_SOURCE_DIR}/cmake/vacio.cpp ${formas})
  target_link_libraries(provexa_${area}_forms PUBLIC provexa_${area} Qt6::Widgets
                        Qt6::PrintSupport ${A_FORMS_LIBS})
  provexa_usa_pch(provexa_${area}_forms formas)
  foreach(d IN LISTS A_DEPENDS)
    target_link_libraries(provexa_${area}_forms PUBLIC provexa_${d}_forms)
  endforeach()
  set_property(GLOBAL APPEND PROPERTY PROVEXA_AREAS ${area})
endfunction()
