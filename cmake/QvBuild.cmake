# Build rules shared by every folder of the tree.

set(QV_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers -Werror=format-security -Wformat=2)
add_compile_options("$<$<COMPILE_LANGUAGE:CXX,C>:${QV_WARNINGS}>")

if(QV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(QV_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

set(QV_MODULE_VERSION_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/qvmodule.map)

# qv_add_component_module(<target> SOURCES ... [LIBRARIES ...])
#
# A component module is a shared library that carries its own copy of the
# runtime and shows the loader nothing but its four entry points, which it
# gets from qvruntime_module; its sources define the class table. Hidden
# visibility keeps our symbols out of the dynamic table, the version script
# makes sure nothing slips through from static libraries, and -Bsymbolic
# binds the module's calls to its own copy even when the host program
# exports symbols of the same names.
function(qv_add_component_module target)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME" "SOURCES;LIBRARIES" ${ARGN})
  add_library(${target} MODULE ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    PREFIX "lib")
  if(ARG_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
  target_link_options(${target} PRIVATE
    -Wl,--version-script=${QV_MODULE_VERSION_SCRIPT}
    -Wl,-Bsymbolic -Wl,--no-undefined)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${QV_MODULE_VERSION_SCRIPT})
  target_link_libraries(${target} PRIVATE qvruntime_module qvruntime ${ARG_LIBRARIES})
endfunction()

# qv_add_gtest(<target> LABEL <area> SOURCES ... [LIBRARIES ...] [SANDBOX]
#              [TIMEOUT <s>] [PROPERTIES ...])
#
# One GoogleTest executable, its cases discovered into ctest under the
# area's label. With SANDBOX every case runs in its own private mount and
# network namespaces (testing/qvsandbox), free to write /etc, /lib and /tmp
# and to bind any port on its own loopback.
function(qv_add_gtest target)
  cmake_parse_arguments(ARG "SANDBOX" "LABEL;TIMEOUT" "SOURCES;LIBRARIES;PROPERTIES" ${ARGN})
  if(NOT ARG_LABEL)
    message(FATAL_ERROR "qv_add_gtest(${target}) needs a LABEL")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main GTest::gmock)
  if(ARG_SANDBOX)
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR ${QV_SANDBOX})
  endif()
  include(GoogleTest)
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT} ${ARG_PROPERTIES})
endfunction()
