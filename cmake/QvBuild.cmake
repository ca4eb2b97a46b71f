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
#              [THREADS] [TIMEOUT <s>] [PROPERTIES ...])
#
# One GoogleTest executable, its cases discovered into ctest under the
# area's label. With SANDBOX every case runs in its own private mount and
# network namespaces (testing/qvsandbox), free to write /etc, /lib and /tmp
# and to bind any port on its own loopback. THREADS adds the label
# "threads", the cases CI runs again under ThreadSanitizer; the areas of
# QV_THREADED_AREAS, threaded throughout, have it without asking. The target
# qv_threads_tests builds every executable that carries the label.
set(QV_THREADED_AREAS toolkit tstools services vigilplay)
add_custom_target(qv_threads_tests)
function(qv_add_gtest target)
  cmake_parse_arguments(ARG "SANDBOX;THREADS" "LABEL;TIMEOUT" "SOURCES;LIBRARIES;PROPERTIES" ${ARGN})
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
  if(ARG_THREADS OR ARG_LABEL IN_LIST QV_THREADED_AREAS)
    # The discovery flattens a list of labels, so the second one is set on
    # the discovered cases by a file ctest reads after theirs.
    set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
    file(WRITE ${labels_file}
         "foreach(test IN LISTS ${target}_TESTS)\n"
         "  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${ARG_LABEL};threads\")\n"
         "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
    add_dependencies(qv_threads_tests ${target})
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/QvFuzz.cmake)
