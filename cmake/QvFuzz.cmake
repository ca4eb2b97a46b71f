# qv_add_fuzzer(<target> SOURCES ... [INCLUDES ...] [LINK ...] [SEEDS <dir> ...]
#               [SECONDS <s>] [INPUT_TIMEOUT <s>] [TARGETS <library> ...]
#               [UNITS <regex>] [UNTRACED <regex>])
#
# A libFuzzer target under AddressSanitizer and UndefinedBehaviorSanitizer.
# libFuzzer needs clang, while the tree builds with the default compiler, so
# the target is compiled from its sources by clang++, whatever the preset;
# without clang++ it is left out. SOURCES are the fuzz entry
# point and every library source it needs, INCLUDES their include folders,
# LINK extra linker arguments (-lfmt). The ctest case fuzz.<target>, label
# "fuzz", replays the SEEDS folders and fuzzes on until SECONDS (5 unless
# told) have passed, failing any single input that runs longer than
# INPUT_TIMEOUT seconds (10 unless told), labelled with the folder's area
# too; new inputs go to a corpus folder in the build tree, never to the
# sources. A target may take a folder of its own and another target's
# whose inputs it reads as well. The long runs are scripts/fuzz.sh's.
#
# TARGETS names libraries of the tree whose listed sources the target needs
# too, for code too large to list by hand (a kernel library with its rows).
# Each of their units is compiled by clang++ on its own, an asm/ unit with
# the instruction-set options its name gives (as qv_simd_sources does), and
# the objects go into one archive, so the link keeps only what the entry
# point reaches. UNITS, a regular expression over the units' paths, keeps
# only the units it matches. UNTRACED, a regular expression over the paths
# of the units from SOURCES and TARGETS alike, names units whose comparisons
# are sample arithmetic (clips, filter thresholds) or values decoded from
# bit-packed fields: they keep their edge counters but lose comparison
# tracing, which there costs time in every sample and guides nothing. Units
# under a tests/ folder (entry points, harnesses, models) always keep it. A
# unit, whether from SOURCES or TARGETS, is compiled once for every fuzz
# target that needs it with the same flags, so targets that share units
# give them the same UNTRACED: a unit traced for one and not for another is
# compiled twice.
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

# The object of the unit <abs> compiled by clang++ with <flags> (linking
# left out), path into <out_var>. Objects are kept per unit and set of flags
# for the whole tree, so a unit several fuzz targets need is compiled once
# for all of them. The include folders are not part of the set: the unit is
# compiled with those of every target that needs it, the first one's first
# (they are gathered on a target of their own and read at generation time,
# once every folder has asked).
add_custom_target(qv_fuzz_includes)
function(qv_fuzz_object abs flags out_var)
  list(REMOVE_ITEM flags "")
  set(includes ${flags})
  list(FILTER includes INCLUDE REGEX "^-I")
  list(FILTER flags EXCLUDE REGEX "^-I")
  string(SHA1 key "${flags}")
  string(SUBSTRING ${key} 0 12 key)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${abs})
  set(obj ${CMAKE_BINARY_DIR}/fuzz-objects/${key}/${rel}.o)
  # The unit's own options come from its path, so a second set of flags for
  # it can only be another target's UNTRACED: a compile that no coverage
  # needs, paid on every cold build.
  string(SHA1 unit_id "${rel}")
  get_property(unit_keys GLOBAL PROPERTY QV_FUZZ_UNIT_KEYS_${unit_id})
  if(unit_keys AND NOT key IN_LIST unit_keys)
    set_property(GLOBAL APPEND PROPERTY QV_FUZZ_TWICE ${rel})
  endif()
  set_property(GLOBAL APPEND PROPERTY QV_FUZZ_UNIT_KEYS_${unit_id} ${key})
  string(SHA1 id "${obj}")
  string(SUBSTRING ${id} 0 16 id)
  set_property(TARGET qv_fuzz_includes APPEND PROPERTY QV_FUZZ_INCLUDES_${id} ${includes})
  get_property(known GLOBAL PROPERTY QV_FUZZ_OBJECTS)
  if(NOT obj IN_LIST known)
    get_filename_component(dir ${obj} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    set(all_includes "$<REMOVE_DUPLICATES:$<TARGET_PROPERTY:qv_fuzz_includes,QV_FUZZ_INCLUDES_${id}>>")
    add_custom_command(OUTPUT ${obj}
      COMMAND ${CMAKE_CXX_COMPILER_LAUNCHER} ${QV_FUZZ_CXX} ${flags} ${all_includes} -MD -MF ${obj}.d -c ${abs} -o ${obj}
      DEPENDS ${abs}
      DEPFILE ${obj}.d
      COMMAND_EXPAND_LISTS
      VERBATIM)
    set_property(GLOBAL APPEND PROPERTY QV_FUZZ_OBJECTS ${obj})
  endif()
  set(${out_var} ${obj} PARENT_SCOPE)
endfunction()

# Appends to <flags_var> the option that drops comparison tracing when the
# unit <abs> matches <untraced_regex> and lies under no tests/ folder.
function(qv_fuzz_untraced abs untraced_regex flags_var)
  if(untraced_regex AND abs MATCHES "${untraced_regex}" AND NOT abs MATCHES "/tests/")
    set(${flags_var} ${${flags_var}} -fno-sanitize-coverage=trace-cmp PARENT_SCOPE)
  endif()
endfunction()

# The units of the libraries <targets> (those matching <units_regex>, if
# given), each compiled alone with <flags> (the fuzzer's, linking left out),
# in one archive whose path goes into <out_var>.
function(qv_fuzz_archive target out_var targets units_regex untraced_regex flags)
  set(units "")
  foreach(t ${targets})
    get_target_property(tsources ${t} SOURCES)
    get_target_property(tdir ${t} SOURCE_DIR)
    foreach(s ${tsources})
      if(s MATCHES "^\\$<" OR NOT s MATCHES "\\.(cpp|cc|c)$")
        continue()
      endif()
      get_filename_component(abs ${s} ABSOLUTE BASE_DIR ${tdir})
      if(units_regex AND NOT abs MATCHES "${units_regex}")
        continue()
      endif()
      list(APPEND units ${abs})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES units)
  set(objects "")
  foreach(abs ${units})
    set(isa_flags "")
    if(abs MATCHES "/asm/[^/]*\\.(cpp|c)$")
      qv_isa_flags(${abs} isa_flags)
    endif()
    qv_fuzz_untraced(${abs} "${untraced_regex}" isa_flags)
    qv_fuzz_object(${abs} "${flags};${isa_flags}" obj)
    list(APPEND objects ${obj})
  endforeach()
  set(lib ${CMAKE_CURRENT_BINARY_DIR}/${target}.objects/lib${target}_units.a)
  get_filename_component(dir ${lib} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  add_custom_command(OUTPUT ${lib}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${lib}
    COMMAND ${CMAKE_AR} qcs ${lib} ${objects}
    DEPENDS ${objects}
    COMMENT "Archiving the library units of fuzz target ${target}"
    VERBATIM)
  set(${out_var} ${lib} PARENT_SCOPE)
endfunction()

function(qv_add_fuzzer target)
  cmake_parse_arguments(ARG "" "SECONDS;INPUT_TIMEOUT;UNITS;UNTRACED" "SOURCES;INCLUDES;LINK;TARGETS;SEEDS" ${ARGN})
  if(NOT QV_FUZZ_CXX)
    message(STATUS "${target}: no clang++, fuzz target left out")
    return()
  endif()
  if(NOT QV_FUZZ_WORKS)
    message(STATUS "${target}: ${QV_FUZZ_CXX} cannot link libFuzzer with the sanitizers, fuzz target left out")
    return()
  endif()
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 5)
  endif()
  if(NOT ARG_INPUT_TIMEOUT)
    set(ARG_INPUT_TIMEOUT 10)
  endif()
  set(sources "")
  foreach(s ${ARG_SOURCES})
    get_filename_component(abs ${s} ABSOLUTE)
    list(APPEND sources ${abs})
  endforeach()
  # In the sanitizer trees, which CI compiles cold on two cores, the units
  # are compiled at -O0: at -O1 they took a sixth of the ASan tree's compile
  # (the H.264 processors 30 s each, a third of that at -O0), to run each
  # target for 5 s. The edge counters and comparison tracing are the
  # same at -O0, so the replayed seeds reach what they reached; the targets
  # only run fewer new inputs in the time. The default tree, whose targets
  # scripts/fuzz.sh runs for hours, keeps -O1.
  set(opt -O1)
  if(QV_SANITIZE OR QV_TSAN)
    set(opt -O0)
  endif()
  set(flags -std=c++20 -gline-tables-only ${opt} -fno-omit-frame-pointer ${QV_PREFIX_MAP}
            -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  foreach(dir ${ARG_INCLUDES})
    get_filename_component(abs ${dir} ABSOLUTE)
    list(APPEND flags -I${abs})
  endforeach()
  # Every unit is compiled on its own (in parallel, through the compiler
  # cache, shared with the other targets); only the link pulls in libFuzzer.
  string(REPLACE "-fsanitize=fuzzer," "-fsanitize=fuzzer-no-link," compile_flags "${flags}")
  set(objects "")
  foreach(abs ${sources})
    set(unit_flags "")
    qv_fuzz_untraced(${abs} "${ARG_UNTRACED}" unit_flags)
    qv_fuzz_object(${abs} "${compile_flags};${unit_flags}" obj)
    list(APPEND objects ${obj})
  endforeach()
  set(output ${CMAKE_BINARY_DIR}/bin/${target})
  set(archive "")
  if(ARG_TARGETS)
    qv_fuzz_archive(${target} archive "${ARG_TARGETS}" "${ARG_UNITS}" "${ARG_UNTRACED}" "${compile_flags}")
  endif()
  get_property(twice GLOBAL PROPERTY QV_FUZZ_TWICE)
  if(twice)
    list(LENGTH twice count)
    list(GET twice 0 first)
    message(WARNING "${target}: ${count} units (${first} first) are compiled once more for it, "
                    "traced here and untraced for another fuzz target or the other way round: "
                    "give every target that takes them the same UNTRACED")
    set_property(GLOBAL PROPERTY QV_FUZZ_TWICE "")
  endif()
  add_custom_command(OUTPUT ${output}
    COMMAND ${QV_FUZZ_CXX} ${flags} ${objects} ${archive} ${ARG_LINK} -o ${output}
    DEPENDS ${objects} ${archive}
    COMMENT "Linking fuzz target ${target} with clang"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})

  if(QV_BUILD_TESTS)
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${target}.corpus)
    file(MAKE_DIRECTORY ${corpus})
    set(seeds "")
    foreach(dir ${ARG_SEEDS})
      get_filename_component(abs ${dir} ABSOLUTE)
      list(APPEND seeds ${abs})
    endforeach()
    add_test(NAME fuzz.${target}
             COMMAND ${output} -max_total_time=${ARG_SECONDS} -timeout=${ARG_INPUT_TIMEOUT} -rss_limit_mb=2048
                     -print_final_stats=1 ${corpus} ${seeds})
    # Started among the first, so that a parallel run does not end on one.
    set_tests_properties(fuzz.${target} PROPERTIES LABELS "${QV_AREA};fuzz" TIMEOUT 120 COST ${ARG_SECONDS})
  endif()
endfunction()
