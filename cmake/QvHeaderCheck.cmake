# qv_header_check(<target> HEADERS ... [INCLUDES ...] [DEPS ...])
#
# Each header, named as its includers name it ("qv/status.h"), compiles on
# its own and twice over, in a unit of its own of the object library
# <target>, which builds with the tree. INCLUDES are the folders the names
# are found in, DEPS what the headers' own includes need (usage
# requirements only; nothing is linked).
function(qv_header_check target)
  cmake_parse_arguments(ARG "" "" "HEADERS;INCLUDES;DEPS" ${ARGN})
  set(units "")
  foreach(header ${ARG_HEADERS})
    string(MAKE_C_IDENTIFIER ${header} unit_name)
    set(unit ${CMAKE_CURRENT_BINARY_DIR}/${target}/${unit_name}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${header}\"\n#include \"${header}\"\n")
    list(APPEND units ${unit})
  endforeach()
  add_library(${target} OBJECT ${units})
  target_include_directories(${target} PRIVATE ${ARG_INCLUDES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
endfunction()

