# qv_add_fuzzer(<target> SOURCES ... [INCLUDES ...] [LINK ...] [SEEDS <dir>]
#               [SECONDS <s>] [INPUT_TIMEOUT <s>])
#
# A libFuzzer target under AddressSanitizer and UndefinedBehaviorSanitizer.
# libFuzzer needs clang, while the tree builds with the default compiler, so
# the target is compiled from its sources by clang++ in one step, whatever
# the preset; without clang++ it is left out. SOURCES are the fuzz entry
# point and every library source it needs, INCLUDES their include folders,
# LINK extra linker arguments (-lfmt). The ctest case fuzz.<target>, label
# "fuzz", runs it for SECONDS (15 unless told) from the SEEDS corpus, failing
# any single input that runs longer than INPUT_TIMEOUT seconds (10 unless
# told); new
# inputs go to a corpus folder in the build tree, never to the sources.
find_program(QV_FUZZ_CXX NAMES clang++ clang++-16 clang++-15 clang++-14)

# A clang++ without its fuzzer and sanitizer runtimes would break the build
# rather than leave the targets out: link a trivial target once to find out.
if(QV_FUZZ_CXX AND NOT DEFINED QV_FUZZ_WORKS)
  set(probe_dir ${CMAKE_BINARY_DIR}/CMakeFiles/qv_fuzz_probe)
  file(MAKE_DIRECTORY ${probe_dir})
  file(WRITE ${probe_dir}/probe.cpp
       "#include <cstddef>\n#include <cstdint>\n"
       "extern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }\n")
  execute_process(
    COMMAND ${QV_FUZZ_CXX} -std=c++20 -fsanitize=fuzzer,address,undefined ${probe_dir}/probe.cpp -o ${probe_dir}/probe
    RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
  if(probe_result EQUAL 0)
    set(QV_FUZZ_WORKS ON CACHE INTERNAL "clang++ links libFuzzer with ASan and UBSan")
  else()
    set(QV_FUZZ_WORKS OFF)  # not cached: tried again once the runtimes are installed
  endif()
endif()

if(NOT QV_FUZZ_CXX)
  qv_tool_missing("clang++" "the fuzz targets are left out")
elseif(NOT QV_FUZZ_WORKS)
  qv_tool_missing("libFuzzer with the sanitizer runtimes for ${QV_FUZZ_CXX}" "the fuzz targets are left out")
endif()

function(qv_add_fuzzer target)
  cmake_parse_arguments(ARG "" "SEEDS;SECONDS;INPUT_TIMEOUT" "SOURCES;INCLUDES;LINK" ${ARGN})
  if(NOT QV_FUZZ_CXX)
    message(STATUS "${target}: no clang++, fuzz target left out")
    return()
  endif()
  if(NOT QV_FUZZ_WORKS)
    message(STATUS "${target}: ${QV_FUZZ_CXX} cannot link libFuzzer with the sanitizers, fuzz target left out")
    return()
  endif()
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 15)
  endif()
  if(NOT ARG_INPUT_TIMEOUT)
    set(ARG_INPUT_TIMEOUT 10)
  endif()
  set(sources "")
  foreach(s ${ARG_SOURCES})
    get_filename_component(abs ${s} ABSOLUTE)
    list(APPEND sources ${abs})
  endforeach()
  set(flags -std=c++20 -g -O1 -fno-omit-frame-pointer
            -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  set(depends ${sources})
  foreach(dir ${ARG_INCLUDES})
    get_filename_component(abs ${dir} ABSOLUTE)
    list(APPEND flags -I${abs})
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${abs}/*.h)
    list(APPEND depends ${headers})
  endforeach()
  set(output ${CMAKE_BINARY_DIR}/bin/${target})
  add_custom_command(OUTPUT ${output}
    COMMAND ${QV_FUZZ_CXX} ${flags} ${sources} ${ARG_LINK} -o ${output}
    DEPENDS ${depends}
    COMMENT "Building fuzz target ${target} with clang"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})

  if(QV_BUILD_TESTS)
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${target}.corpus)
    file(MAKE_DIRECTORY ${corpus})
    set(seeds "")
    if(ARG_SEEDS)
      get_filename_component(seeds ${ARG_SEEDS} ABSOLUTE)
    endif()
    add_test(NAME fuzz.${target}
             COMMAND ${output} -max_total_time=${ARG_SECONDS} -timeout=${ARG_INPUT_TIMEOUT} -rss_limit_mb=2048
                     -print_final_stats=1 ${corpus} ${seeds})
    set_tests_properties(fuzz.${target} PROPERTIES LABELS fuzz TIMEOUT 120)
  endif()
endfunction()
