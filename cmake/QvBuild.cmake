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
# The sanitizer builds are what CI compiles, on as few as two cores: their
# debug info is line tables only (enough for every report's file and line),
# and ThreadSanitizer's build is optimised at -O1 rather than -O2. Together
# that halves the ThreadSanitizer compile and takes a tenth off the other.
if(QV_SANITIZE OR QV_TSAN)
  add_compile_options(-g1)
endif()
if(QV_TSAN)
  add_compile_options($<$<CONFIG:RelWithDebInfo,Release>:-O1>)
endif()
# qv_sanitizer_optimised_libraries()
#
# Called once every target exists. Under AddressSanitizer the image
# library's own units (its libraries' sources, not those under a tests/
# folder) are compiled at -O1: at -O0 the suite spent most of its time in
# the rows and decoders those units hold, a vector row's every intrinsic
# going through memory, and -O1 about halves the ASan tests' time while
# every check and report stays. The test units stay at -O0, where they cost
# compile time rather than run time. asm/ units also get -fno-inline, so
# that an inline helper that is neither internal nor always_inline is still
# emitted out of line, as at -O0, and the ISA-unit check still sees it.
function(qv_sanitizer_optimised_libraries)
  if(NOT QV_SANITIZE)
    return()
  endif()
  set(dirs ${CMAKE_SOURCE_DIR}/imaging)
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(sub DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${sub})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
        continue()
      endif()
      get_target_property(sources ${target} SOURCES)
      get_target_property(source_dir ${target} SOURCE_DIR)
      foreach(src ${sources})
        if(src MATCHES "^\\$<")
          continue()
        endif()
        get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${source_dir})
        # Generated units (the header checks') lie in the build tree, which
        # may lie inside the source tree.
        string(FIND "${abs}" "${CMAKE_SOURCE_DIR}/" in_sources)
        string(FIND "${abs}" "${CMAKE_BINARY_DIR}/" in_build)
        if(NOT abs MATCHES "\\.(cpp|cc|c)$" OR abs MATCHES "/tests/" OR NOT in_sources EQUAL 0 OR in_build EQUAL 0)
          continue()
        endif()
        set(options -O1)
        if(abs MATCHES "/asm/[^/]*$")
          list(APPEND options -fno-inline)
        endif()
        set_property(SOURCE ${abs} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS ${options})
      endforeach()
    endforeach()
  endwhile()
endfunction()

# Their check sites leave millions of relative relocations in each large
# binary (a third of its size): packed, the binaries shrink by that third,
# and dpkg-shlibdeps, which reads every relocation objdump lists, takes
# seconds on the package tests' debs instead of a minute.
if(QV_SANITIZE OR QV_TSAN)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" QV_HAVE_PACKED_RELOCATIONS)
  if(QV_HAVE_PACKED_RELOCATIONS)
    add_link_options(-Wl,-z,pack-relative-relocs)
  endif()
  check_linker_flag(CXX "-fuse-ld=mold" QV_HAVE_MOLD)
endif()

# qv_test_program_link(<target>)
#
# The test programs, some 260 of them, are linked again whenever a library
# they take changes, so on CI's two cores their links cost more than any
# other step but the largest compiles. Under the sanitizers mold links them
# in about two fifths of bfd's time. The version in Debian 12 writes packed
# relocations without the GLIBC_ABI_DT_RELR dependency that glibc's loader
# asks of them (the program then does not start), so these programs keep
# plain relocations; no test program is packaged, and what is keeps bfd.
function(qv_test_program_link target)
  if(QV_HAVE_MOLD)
    target_link_options(${target} PRIVATE -fuse-ld=mold LINKER:-z,nopack-relative-relocs)
  endif()
endfunction()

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

# What every test registration gives its program's environment: the fixture
# cache, where the peer tools' outputs (x264 streams, ffmpeg encodes and
# decodes) are made once and then read by every program
# (qv_test_system/fixture_cache.h); build trees of one clone may share it.
# One variable only: a list would not survive the case discovery.
set(QV_FIXTURE_CACHE_DIR ${CMAKE_BINARY_DIR}/fixture-cache CACHE PATH
    "where the tests keep the fixtures the peer tools make")
set(QV_TEST_ENVIRONMENT QV_FIXTURE_CACHE_DIR=${QV_FIXTURE_CACHE_DIR})
add_custom_target(qv_threads_tests)

# qv_discovered_case_properties(<target> LABELS <label> ... [LONG <regex>]
#                               [THREADS_CASES <regex>] [LIST <variable>])
#
# A file ctest reads after the cases discovered in <target> (those of the
# discovery whose TEST_LIST is LIST, by default <target>_TESTS), which gives
# them LABELS (the discovery flattens a list of labels, so a second label is
# set here), to the cases whose names match THREADS_CASES the label
# "threads", and to the cases whose names match LONG the label "long", a
# bound of QV_LONG_TEST_TIMEOUT seconds instead of the program's and a cost
# that starts them first: on two busy cores they run for minutes, and a
# parallel run should not end on one of them.
set(QV_LONG_TEST_TIMEOUT 900)
function(qv_discovered_case_properties target)
  cmake_parse_arguments(ARG "" "LONG;LIST;THREADS_CASES" "LABELS" ${ARGN})
  if(NOT ARG_LIST)
    set(ARG_LIST ${target}_TESTS)
  endif()
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${ARG_LIST}_labels.cmake)
  string(CONCAT text "foreach(test IN LISTS ${ARG_LIST})\n"
         "  set(qv_labels \"${ARG_LABELS}\")\n")
  if(ARG_THREADS_CASES)
    string(APPEND text
           "  if(test MATCHES \"${ARG_THREADS_CASES}\")\n"
           "    list(APPEND qv_labels threads)\n"
           "  endif()\n")
  endif()
  if(ARG_LONG)
    string(APPEND text
           "  if(test MATCHES \"${ARG_LONG}\")\n"
           "    list(APPEND qv_labels long)\n"
           "    set_tests_properties(\"\${test}\" PROPERTIES TIMEOUT ${QV_LONG_TEST_TIMEOUT} COST 100)\n"
           "  endif()\n")
  endif()
  string(APPEND text "  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"\${qv_labels}\")\n"
         "endforeach()\n")
  file(WRITE ${file} "${text}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()



# ---------------------------------------------------------------------------
# Libraries, tests and benchmarks. Every folder's CMakeLists.txt lists its
# sources and calls these; nothing is globbed.
#
# Each top folder names its area once, `set(QV_AREA <area>)`; tests take it
# as their ctest label unless they say otherwise.

include(${CMAKE_CURRENT_LIST_DIR}/QvIsa.cmake)

# qv_simd_sources(<target>)
#
# Gives each of <target>'s units under asm/ whose name ends in _<isa> the
# options of QV_ISA_FLAGS_<isa>, in the scope of the directory that defines
# the target, so a unit compiled by several targets in several folders gets
# the same options in each. qv_library and qv_kernel_library call it: a copy
# of a library made through them needs no call of its own. An asm/ unit with
# a suffix cmake/QvIsa.cmake does not know stops the configure.
function(qv_simd_sources target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(src ${sources})
    if(src MATCHES "^\\$<")
      continue()
    endif()
    get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${dir})
    if(NOT abs MATCHES "/asm/([^/]*)\\.(cpp|c)$")
      continue()
    endif()
    qv_isa_flags(${abs} flags)
    if(flags)
      set_source_files_properties(${abs} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "${flags}")
    endif()
  endforeach()
endfunction()

# qv_library(NAME <target> SRCS <source> ... [DEPS <library> ...]
#            [PUBLIC_INCLUDES <dir> ...] [SHARED | OBJECT])
#
# A static library (or SHARED / OBJECT) of listed sources. DEPS are linked
# publicly, PUBLIC_INCLUDES are added for its users; asm/ units get their
# instruction-set options (qv_simd_sources).
function(qv_library)
  cmake_parse_arguments(ARG "SHARED;OBJECT" "NAME" "SRCS;DEPS;PUBLIC_INCLUDES" ${ARGN})
  if(NOT ARG_NAME OR NOT ARG_SRCS)
    message(FATAL_ERROR "qv_library needs NAME and SRCS")
  endif()
  set(kind STATIC)
  if(ARG_SHARED)
    set(kind SHARED)
  elseif(ARG_OBJECT)
    set(kind OBJECT)
  endif()
  add_library(${ARG_NAME} ${kind} ${ARG_SRCS})
  if(ARG_PUBLIC_INCLUDES)
    target_include_directories(${ARG_NAME} PUBLIC ${ARG_PUBLIC_INCLUDES})
  endif()
  if(ARG_DEPS)
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
  endif()
  qv_simd_sources(${ARG_NAME})
endfunction()

# qv_kernel_library(NAME <target> SRCS <source> ... [DEPS <library> ...])
#
# One image-library subsystem's kernels and front end as a static library
# over the image library's base layer (which it links publicly, so its users
# see imaging/include and imaging/source). asm/ units get their options from
# their names, and once there are any a test checks that they export their
# rows and nothing else.
function(qv_kernel_library)
  cmake_parse_arguments(ARG "" "NAME" "SRCS;DEPS" ${ARGN})
  qv_library(NAME ${ARG_NAME} SRCS ${ARG_SRCS} DEPS qvimagebase ${ARG_DEPS})
  # A subsystem whose rows are all references so far has nothing to check.
  set(asm_units ${ARG_SRCS})
  list(FILTER asm_units INCLUDE REGEX "(^|/)asm/")
  if(asm_units)
    qv_check_isa_units(${ARG_NAME})
  endif()
endfunction()

# qv_test(NAME <target> SRCS <source> ... [DEPS <library> ...] [LABEL <label>]
#         [KERNEL] [CASES <gtest filter>]
#         [MASKS <mask> ... [MASK_CASES <gtest filter>]]
#         [SANDBOX] [THREADS | THREADS_CASES <regex>] [TIMEOUT <s>] [LONG <regex>]
#         [PROPERTIES ...])
#
# Every test program of the tree: a GoogleTest executable whose cases are
# discovered into ctest, labelled with the folder's QV_AREA and, when given,
# LABEL as well (a kind of test, such as oracle), bound by TIMEOUT seconds
# (120 by default). CASES, a GoogleTest filter, limits the cases registered.
# A DISABLED_ case is a tool run by hand (one that writes fuzz seeds), no
# test: registered, it would only be counted as not run.
#
# KERNEL links the harness main (qv_test_system) in place of GoogleTest's,
# which takes --cpu-mask=<m> to force a processor type. With MASKS the
# program runs once more per mask, as <target>.cpu_mask_<m>, each in its own
# process because selectors latch on their first call; MASK_CASES limits
# those runs to the cases that test what a mask selects (the rows under
# every mask are the kernel check's, qv_kernel_checks). A mask this
# processor cannot run is reported as skipped. The usual list is
# QV_KERNEL_TEST_MASKS; a program that needs more names them after it.
#
# SANDBOX runs every case in its own private mount and network namespaces
# (testing/qvsandbox), free to write /etc, /lib and /tmp and to bind any
# port on its own loopback; its /tmp is a fresh one, which sees of the
# host's only the source, build and fixture trees. Such a program started by
# hand enters the sandbox itself (testing/src/sandbox_guard.cpp). THREADS
# adds the label "threads", the cases CI runs again under ThreadSanitizer: a
# program says it when it, the code it calls or a program of the tree it
# starts runs a thread of its own (the peers' threads, ffmpeg's and x264's,
# do not count). A whole area is not
# labelled: most of its programs start none, and under ThreadSanitizer they
# would only cost time; a program of which only a few cases start threads
# names them with THREADS_CASES, a regular expression over the case names,
# instead. The runs under masks take the same paths through the threads with
# other rows, which ThreadSanitizer need not see again, and carry neither.
# The target qv_threads_tests builds every executable that carries the
# label. The cases whose names match LONG are the exhaustive ones that need
# minutes of a core under the sanitizers (qv_discovered_case_properties).
function(qv_test)
  if(NOT QV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "KERNEL;SANDBOX;THREADS" "NAME;LABEL;TIMEOUT;LONG;THREADS_CASES;CASES;MASK_CASES"
                        "SRCS;DEPS;MASKS;PROPERTIES" ${ARGN})
  if(NOT ARG_NAME OR NOT ARG_SRCS)
    message(FATAL_ERROR "qv_test needs NAME and SRCS")
  endif()
  if(NOT QV_AREA)
    message(FATAL_ERROR "qv_test(${ARG_NAME}): no QV_AREA for this folder")
  endif()
  if(ARG_MASKS AND NOT ARG_KERNEL)
    message(FATAL_ERROR "qv_test(${ARG_NAME}): MASKS needs the harness main, KERNEL")
  endif()
  set(target ${ARG_NAME})
  set(labels ${QV_AREA} ${ARG_LABEL})
  list(REMOVE_DUPLICATES labels)
  list(GET labels 0 first_label)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${target} ${ARG_SRCS})
  qv_test_program_link(${target})
  if(TARGET qvtest_headers)
    target_precompile_headers(${target} REUSE_FROM qvtest_headers)
  endif()
  if(ARG_KERNEL)
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} qvtestsystem_main GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  endif()
  if(ARG_SANDBOX)
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${QV_SANDBOX_COMMAND}")
    target_link_libraries(${target} PRIVATE qvsandbox_guard)
  endif()
  # The DISABLED_ cases join the negative part of CASES.
  set(filter "${ARG_CASES}")
  string(FIND "${filter}" "-" dash)
  if(dash EQUAL -1)
    string(APPEND filter "-*.DISABLED_*:DISABLED_*")
  else()
    string(APPEND filter ":*.DISABLED_*:DISABLED_*")
  endif()
  include(GoogleTest)
  gtest_discover_tests(${target}
    TEST_FILTER ${filter}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${first_label} TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT ${QV_TEST_ENVIRONMENT} ${ARG_PROPERTIES})
  set(case_labels ${labels})
  if(ARG_THREADS)
    list(APPEND case_labels threads)
  endif()
  if(ARG_THREADS OR ARG_THREADS_CASES)
    add_dependencies(qv_threads_tests ${target})
  endif()
  if(ARG_LONG OR ARG_THREADS_CASES OR NOT case_labels STREQUAL first_label)
    qv_discovered_case_properties(${target} LABELS ${case_labels} LONG "${ARG_LONG}"
                                  THREADS_CASES "${ARG_THREADS_CASES}")
  endif()
  set(mask_filter)
  if(ARG_MASK_CASES)
    set(mask_filter --gtest_filter=${ARG_MASK_CASES})
  endif()
  foreach(mask ${ARG_MASKS})
    add_test(NAME ${target}.cpu_mask_${mask} COMMAND ${target} --cpu-mask=${mask} ${mask_filter})
    set_tests_properties(${target}.cpu_mask_${mask} PROPERTIES
      LABELS "${labels}" TIMEOUT ${ARG_TIMEOUT} SKIP_RETURN_CODE 77 ENVIRONMENT ${QV_TEST_ENVIRONMENT})
  endforeach()
endfunction()

# qv_benchmark(NAME <target> SRCS <source> ... [DEPS <library> ...])
#
# A Google Benchmark program, built with the benchmarks (QV_BUILD_BENCHMARKS)
# and never registered with ctest: speed is measured by hand, not by CI. A
# benchmark that times registered rows (kernel_benchmark.h) names
# qvtestsystem among its DEPS.
function(qv_benchmark)
  if(NOT QV_BUILD_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "NAME" "SRCS;DEPS" ${ARGN})
  if(NOT ARG_NAME OR NOT ARG_SRCS)
    message(FATAL_ERROR "qv_benchmark needs NAME and SRCS")
  endif()
  # Imported targets belong to the directory that finds them: the caller's.
  find_package(benchmark REQUIRED)
  add_executable(${ARG_NAME} ${ARG_SRCS})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# qv_tool_missing(<tool> <what is left out>)
#
# A test tool the machine lacks. A developer's own build leaves out what
# needs it and says so; under CI (CI=true) the configure stops instead, so
# that a run never passes green with part of the tests silently gone.
function(qv_tool_missing tool consequence)
  if("$ENV{CI}" STREQUAL "true")
    message(FATAL_ERROR "${tool} is missing, so ${consequence}; CI needs it (scripts/install-deps.sh installs it)")
  endif()
  message(STATUS "${tool} is missing, so ${consequence}")
endfunction()

# The processor-model tests run the detection under qemu-user's emulated
# processors; the folder that defines them finds the same cached program.
if(QV_BUILD_TESTS)
  find_program(QV_QEMU_X86_64 qemu-x86_64)
  if(NOT QV_QEMU_X86_64)
    qv_tool_missing("qemu-x86_64 (qemu-user)" "the emulated processor-model tests are left out")
  endif()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/QvHeaderCheck.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/QvFuzz.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/QvKernel.cmake)
