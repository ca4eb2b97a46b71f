# The kernel test rules of the image library: the one qv_kernel_check
# program with a test per kernel folder, the same check under emulated
# processors, the unit folders' rules, and the check that asm/ units export
# only their rows. Kernel GoogleTest programs and benchmarks are qv_test
# (KERNEL, MASKS) and qv_benchmark (cmake/QvBuild.cmake); the harness they
# link (qvtestsystem, qvtestsystem_main) is built in
# imaging/source/qv_test_system.

set(QV_TEST_SYSTEM_DIR ${CMAKE_CURRENT_LIST_DIR}/../imaging/source/qv_test_system)
cmake_path(NORMAL_PATH QV_TEST_SYSTEM_DIR)
set(QV_CHECK_ISA_UNITS ${QV_TEST_SYSTEM_DIR}/tools/check_isa_units.py)

# Processor types a kernel program's selection cases run under (qv_test
# MASKS), each in its own process because selectors latch on their first
# call.
set(QV_KERNEL_TEST_MASKS 0 0x1F 0x7F 0x17F 0x937F 0x34937F CACHE INTERNAL "")

# qv_kernel_emulated_checks(FOLDER <kernel folder> MODELS <model> ...
#                           [FAMILIES <glob> ...] [NAME <stem>] [PART <part>]
#                           [TIMEOUT <s>])
#
# The kernel check of FOLDER's families (those matching FAMILIES, when
# given) again under qemu-user posing as each processor MODEL: an
# instruction above a row's level dies there, which the forced masks of the
# kernel check cannot show on a processor that has it. One test a model,
# <stem>_emulated.<model>[.<part>], where the stem is NAME or else FOLDER;
# without FOLDER the families are picked by FAMILIES alone, and NAME is
# needed. PART names one of several shares of a long check, each its own
# call. Bound by TIMEOUT seconds (120 by default). The sanitizers' shadow
# memory does not survive the emulator, so only plain builds run them, and
# only where qemu-x86_64 was found (cmake/QvBuild.cmake).
function(qv_kernel_emulated_checks)
  cmake_parse_arguments(ARG "" "FOLDER;NAME;PART;TIMEOUT" "MODELS;FAMILIES" ${ARGN})
  if(NOT ARG_MODELS OR NOT (ARG_FOLDER OR ARG_FAMILIES) OR NOT (ARG_FOLDER OR ARG_NAME))
    message(FATAL_ERROR "qv_kernel_emulated_checks needs MODELS and FOLDER, or FAMILIES and NAME")
  endif()
  if(NOT QV_BUILD_TESTS OR NOT QV_QEMU_X86_64 OR QV_SANITIZE OR QV_TSAN)
    return()
  endif()
  set(stem ${ARG_FOLDER})
  if(ARG_NAME)
    set(stem ${ARG_NAME})
  endif()
  set(selection)
  if(ARG_FOLDER)
    list(APPEND selection --folder=${ARG_FOLDER})
  endif()
  foreach(glob ${ARG_FAMILIES})
    list(APPEND selection --family=${glob})
  endforeach()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  foreach(model ${ARG_MODELS})
    set(name ${stem}_emulated.${model})
    if(ARG_PART)
      string(APPEND name .${ARG_PART})
    endif()
    add_test(NAME ${name} COMMAND ${QV_QEMU_X86_64} -cpu ${model} $<TARGET_FILE:qv_kernel_check> ${selection})
    set_tests_properties(${name} PROPERTIES LABELS "imaging;emulated" TIMEOUT ${ARG_TIMEOUT})
  endforeach()
endfunction()

# qv_kernel_checks(FOLDER <kernel folder> SRCS <check units> ... [DEPS <libraries> ...]
#                  [OBJECTS <object library>] [UNITS <unit folder> ...]
#                  [PARTS <n>])
#
# Adds a folder's check units (the QVTS_REGISTER_FAMILY lines) to the one
# qv_kernel_check program, linked with DEPS, and a ctest test
# qv_kernel_check.<folder> that runs the families those units register.
# A folder whose check units sit in unit folders (<folder>/<unit>/tests)
# names those UNITS; its one test runs them all. PARTS shares the families
# out among n tests, qv_kernel_check.<folder>.part_<k>_of_<n>: a folder whose
# check takes minutes would otherwise be one test, whose time under a loaded
# machine's sanitizers nears any bound and which no parallel run can spread.
# The program itself is made once every folder has been read
# (qv_kernel_check_program, at the end of imaging/CMakeLists.txt). Check
# units another test program runs too are compiled once, in an OBJECT
# library both take (OBJECTS).
function(qv_kernel_checks)
  if(NOT QV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "FOLDER;OBJECTS;PARTS" "SRCS;DEPS;UNITS" ${ARGN})
  if(NOT ARG_FOLDER OR NOT (ARG_SRCS OR ARG_OBJECTS))
    message(FATAL_ERROR "qv_kernel_checks: FOLDER and SRCS or OBJECTS are required")
  endif()
  set(sources)
  foreach(src ${ARG_SRCS})
    get_filename_component(src ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND sources ${src})
  endforeach()
  if(ARG_OBJECTS)
    list(APPEND sources $<TARGET_OBJECTS:${ARG_OBJECTS}>)
  endif()
  set_property(GLOBAL APPEND PROPERTY QV_KERNEL_CHECK_SOURCES ${sources})
  set_property(GLOBAL APPEND PROPERTY QV_KERNEL_CHECK_DEPS ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY QV_KERNEL_CHECK_FOLDERS ${ARG_FOLDER})
  set(selection --folder=${ARG_FOLDER})
  if(ARG_UNITS)
    list(TRANSFORM ARG_UNITS PREPEND --folder=${ARG_FOLDER}/ OUTPUT_VARIABLE selection)
  endif()
  set_property(GLOBAL PROPERTY QV_KERNEL_CHECK_SELECTION_${ARG_FOLDER} ${selection})
  if(NOT ARG_PARTS)
    set(ARG_PARTS 1)
  endif()
  set_property(GLOBAL PROPERTY QV_KERNEL_CHECK_PARTS_${ARG_FOLDER} ${ARG_PARTS})
endfunction()

# qv_kernel_check_parts(<out_var> <check units>)
#
# The check units with their large ones replaced by parts: a unit that
# registers more than QV_KERNEL_CHECK_FAMILIES_PER_PART families is compiled
# once per share of that many, each part a generated unit that includes it
# with QVTS_UNIT_PART set (kernel_registry.h registers only that part's
# families). Each part parses the unit's headers again, so only units whose
# checkers outweigh that are split. The parts include their unit by a path
# relative to the build tree, so their objects do not depend on where the
# tree was cloned. Checkers are compiled once per signature, not per family
# (kernel_registry.h), and the families of one signature fall to every part
# alike, so a part costs nearly what its whole unit does: the largest unit
# (186 families) compiles whole in about 30 s under the sanitizers, where
# its five parts of 40 took 195 s; no unit of the tree is split now.
# A registration is counted by its line's opening: QVTS_REGISTER_FAMILY, or
# a folder's own QV_<FOLDER>_FAMILY... macro over it.
set(QV_KERNEL_CHECK_FAMILIES_PER_PART 250 CACHE STRING "families a check unit is compiled with at most in one part")
function(qv_kernel_check_parts out_var units)
  set(result "")
  foreach(unit ${units})
    if(unit MATCHES "^\\$<")
      list(APPEND result ${unit})
      continue()
    endif()
    file(STRINGS ${unit} registrations REGEX "^[ \t]*(QVTS_REGISTER_FAMILY|QV_[A-Z0-9]+_FAMILY[A-Z_]*)\\(")
    list(LENGTH registrations count)
    math(EXPR parts "(${count} + ${QV_KERNEL_CHECK_FAMILIES_PER_PART} - 1) / ${QV_KERNEL_CHECK_FAMILIES_PER_PART}")
    if(parts LESS 2)
      list(APPEND result ${unit})
      continue()
    endif()
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${unit})
    set(dir ${CMAKE_BINARY_DIR}/kernel-check-parts)
    math(EXPR last "${parts} - 1")
    foreach(part RANGE ${last})
      set(wrapper ${dir}/${rel}.part${part}.cpp)
      get_filename_component(wrapper_dir ${wrapper} DIRECTORY)
      file(RELATIVE_PATH include ${wrapper_dir} ${unit})
      file(CONFIGURE OUTPUT ${wrapper} CONTENT
           "// Part ${part} of ${parts} of a check unit, generated by the build.\n#define QVTS_UNIT_PARTS ${parts}\n#define QVTS_UNIT_PART ${part}\n#include \"${include}\"\n")
      list(APPEND result ${wrapper})
    endforeach()
  endforeach()
  set(${out_var} ${result} PARENT_SCOPE)
endfunction()

# qv_kernel_check_program()
#
# The qv_kernel_check program from every folder's check units, one test per
# folder, and the test that every family declared under imaging/source is
# registered with a checker.
function(qv_kernel_check_program)
  if(NOT QV_BUILD_TESTS)
    return()
  endif()
  get_property(sources GLOBAL PROPERTY QV_KERNEL_CHECK_SOURCES)
  get_property(deps GLOBAL PROPERTY QV_KERNEL_CHECK_DEPS)
  get_property(folders GLOBAL PROPERTY QV_KERNEL_CHECK_FOLDERS)
  list(REMOVE_DUPLICATES deps)
  qv_kernel_check_parts(sources "${sources}")
  add_executable(qv_kernel_check ${QV_TEST_SYSTEM_DIR}/src/kernel_check_main.cpp ${sources})
  qv_test_program_link(qv_kernel_check)
  target_link_libraries(qv_kernel_check PRIVATE ${deps} qvtestsystem)
  # Under AddressSanitizer at -O0 the check spent nine tenths of its time in
  # its own case drawing and models (the random engine alone over a quarter),
  # not in the rows; the rows' units are optimised there too.
  if(QV_SANITIZE)
    target_compile_options(qv_kernel_check PRIVATE -O1)
  endif()
  foreach(folder ${folders})
    get_property(selection GLOBAL PROPERTY QV_KERNEL_CHECK_SELECTION_${folder})
    get_property(parts GLOBAL PROPERTY QV_KERNEL_CHECK_PARTS_${folder})
    foreach(k RANGE 1 ${parts})
      set(name qv_kernel_check.${folder})
      set(part)
      if(parts GREATER 1)
        set(name ${name}.part_${k}_of_${parts})
        set(part --part=${k}/${parts})
      endif()
      add_test(NAME ${name} COMMAND qv_kernel_check ${selection} ${part})
      # Among the longest tests: started first in a parallel run (a run with
      # ctest's own timings of an earlier one orders by those instead).
      set_tests_properties(${name} PROPERTIES LABELS "imaging;kernel_check" TIMEOUT 600 COST 10)
    endforeach()
  endforeach()
  find_program(QV_PYTHON3 python3 REQUIRED)
  add_test(NAME qv_kernel_check.every_family_has_a_checker
           COMMAND ${QV_PYTHON3} ${QV_TEST_SYSTEM_DIR}/tools/check_family_checkers.py
                   $<TARGET_FILE:qv_kernel_check> ${PROJECT_SOURCE_DIR}/imaging/source)
  set_tests_properties(qv_kernel_check.every_family_has_a_checker PROPERTIES LABELS imaging TIMEOUT 60)
  # ...and that test names a family declared without one.
  add_test(NAME qv_kernel_check.a_family_without_a_checker_is_named
           COMMAND ${QV_PYTHON3} ${QV_TEST_SYSTEM_DIR}/tools/check_family_checkers.py
                   $<TARGET_FILE:qv_kernel_check> ${QV_TEST_SYSTEM_DIR}/tests/fixtures/family_without_checker)
  set_tests_properties(qv_kernel_check.a_family_without_a_checker_is_named PROPERTIES LABELS imaging TIMEOUT 60
    PASS_REGULAR_EXPRESSION "qv_fixture_unchecked: declared in [^\n]* but registered with no checker")
  # Every family's table against the selection rule: each row reachable, the
  # row each known processor type gets one it runs and the widest it runs.
  add_test(NAME qv_kernel_check.ladders COMMAND qv_kernel_check --ladders)
  set_tests_properties(qv_kernel_check.ladders PROPERTIES LABELS "imaging;kernel_check" TIMEOUT 60)
  # scripts/kernel-sweep.sh, too long for the suite itself, reports what a
  # stand-in for the program fails, faults and hangs on, and drives the real
  # one over two seeds of one small family.
  add_test(NAME qv_kernel_check.sweep_names_each_failing_seed
           COMMAND ${QV_TEST_SYSTEM_DIR}/tests/kernel_sweep_test.sh ${PROJECT_SOURCE_DIR}/scripts/kernel-sweep.sh
                   $<TARGET_FILE:qv_kernel_check> qv_set_memory_byte_temporal
                   ${CMAKE_CURRENT_BINARY_DIR}/kernel_sweep_test)
  set_tests_properties(qv_kernel_check.sweep_names_each_failing_seed PROPERTIES LABELS "imaging;kernel_check"
    TIMEOUT 120)
endfunction()

# qv_check_isa_units(<library>)
#
# A test that the library's units under asm/ define, with external linkage,
# nothing but their kernel rows (see tools/check_isa_units.py).
function(qv_check_isa_units library)
  if(NOT QV_BUILD_TESTS)
    return()
  endif()
  find_program(QV_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
  find_program(QV_PYTHON3 python3 REQUIRED)
  add_test(NAME ${library}.isa_units_export_only_rows
           COMMAND ${QV_PYTHON3} ${QV_CHECK_ISA_UNITS} "$<TARGET_OBJECTS:${library}>")
  set_tests_properties(${library}.isa_units_export_only_rows PROPERTIES LABELS imaging TIMEOUT 60)
endfunction()

# qv_kernel_unit(<unit> SRCS <source> ... [DEPS <library> ...]
#                [HEADERS <header> ...] [BENCHMARK <main objects> [BENCHMARK_DEPS ...]])
#
# One unit folder of a subsystem, <subsystem>/<unit>: its kernel library
# <subsystem>_<unit without "qv_"> of SRCS over DEPS (qv_kernel_library),
# its check unit tests/<unit>_check.cpp in the kernel check program (test
# qv_kernel_check.<unit>), the HEADERS (named from the unit's folder, those
# of the subsystem it shares as ../<header>) that must compile alone
# (<unit>_header_check, with the tests), and with
# BENCHMARK the benchmark <unit>_benchmark: the objects of the main named
# and the check unit, linked with the library and BENCHMARK_DEPS, every row
# of the unit's families timed from the registry (never run by ctest).
function(qv_kernel_unit unit)
  cmake_parse_arguments(ARG "" "BENCHMARK" "SRCS;DEPS;HEADERS;BENCHMARK_DEPS" ${ARGN})
  get_filename_component(subsystem_dir ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  get_filename_component(subsystem ${subsystem_dir} NAME)
  string(REGEX REPLACE "^qv_" "" short ${unit})
  set(library ${subsystem}_${short})
  qv_kernel_library(NAME ${library} SRCS ${ARG_SRCS} DEPS ${ARG_DEPS})
  qv_kernel_checks(FOLDER ${unit} SRCS tests/${unit}_check.cpp DEPS ${library})
  if(ARG_BENCHMARK)
    qv_benchmark(NAME ${unit}_benchmark
      SRCS $<TARGET_OBJECTS:${ARG_BENCHMARK}> tests/${unit}_check.cpp
      DEPS ${library} ${ARG_BENCHMARK_DEPS} qvtestsystem)
  endif()
  if(ARG_HEADERS AND QV_BUILD_TESTS)
    set(headers)
    foreach(header ${ARG_HEADERS})
      cmake_path(SET header NORMALIZE ${subsystem}/${unit}/${header})
      list(APPEND headers ${header})
    endforeach()
    qv_header_check(${unit}_header_check HEADERS ${headers} DEPS ${library})
  endif()
endfunction()
