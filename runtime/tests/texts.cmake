# Tests of the string block, UTF conversion, error objects, the operating
# system utilities and the plain library loader.

# A shared library with its own copy of the runtime, hidden behind its four
# entry points, so blocks really cross between two copies.
add_library(qvtest_bstr_peer SHARED ${CMAKE_CURRENT_LIST_DIR}/peer/bstr_peer.cpp)
set_target_properties(qvtest_bstr_peer PROPERTIES
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_link_options(qvtest_bstr_peer PRIVATE -Wl,--exclude-libs,ALL -Wl,-Bsymbolic)
target_link_libraries(qvtest_bstr_peer PRIVATE qvruntime)
target_include_directories(qvtest_bstr_peer PUBLIC ${CMAKE_CURRENT_LIST_DIR})

# A plain library with a creator export; the loader tests copy it around.
add_library(qvtest_rawprobe MODULE ${CMAKE_CURRENT_LIST_DIR}/probe/raw_probe.cpp)
set_target_properties(qvtest_rawprobe PROPERTIES
  OUTPUT_NAME qvrawprobe PREFIX lib
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(qvtest_rawprobe PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../include)
target_link_libraries(qvtest_rawprobe PRIVATE ${CMAKE_DL_LIBS})

# Runs one utility in a process of its own; only these tests use it.
add_executable(qvtest_texts_helper ${CMAKE_CURRENT_LIST_DIR}/texts_helper.cpp)
target_link_libraries(qvtest_texts_helper PRIVATE qvruntime)

qv_test(NAME runtime_bstr_test
  SRCS ${CMAKE_CURRENT_LIST_DIR}/bstr_test.cpp
  DEPS qvruntime qvtest_bstr_peer)

qv_test(NAME runtime_utf_test
  SRCS ${CMAKE_CURRENT_LIST_DIR}/utf_test.cpp
  DEPS qvruntime)

qv_test(NAME runtime_error_test
  SRCS ${CMAKE_CURRENT_LIST_DIR}/error_test.cpp
  DEPS qvruntime)

qv_test(NAME runtime_osutil_test THREADS_CASES ThreadsNeverMix SANDBOX
  SRCS ${CMAKE_CURRENT_LIST_DIR}/osutil_test.cpp
  DEPS qvruntime qvtest uuid)
target_compile_definitions(runtime_osutil_test PRIVATE
  QV_TEXTS_HELPER="$<TARGET_FILE:qvtest_texts_helper>"
  QV_RAW_PROBE="$<TARGET_FILE:qvtest_rawprobe>")
add_dependencies(runtime_osutil_test qvtest_texts_helper qvtest_rawprobe)

# Each of these public headers compiles on its own.
qv_header_check(qvtest_texts_headers
  HEADERS qv/QVBSTR.h qv/QVComBSTR.h qv/utf.h qv/ErrorCode.h qv/IError.h qv/Error.h qv/Exception.h
          qv/ThrowError.h qv/osutil.h qv/LoadLibRawName.h qv/Creator.h
  INCLUDES ${CMAKE_CURRENT_LIST_DIR}/../include)

# DbgText checks its format: outside text as the format is a build error.
add_test(NAME runtime.dbgtext_format_is_checked
         COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -Wformat -Werror=format-security
                 -I${CMAKE_CURRENT_LIST_DIR}/../include ${CMAKE_CURRENT_LIST_DIR}/format_checked.cpp)
set_tests_properties(runtime.dbgtext_format_is_checked PROPERTIES
  LABELS runtime TIMEOUT 60
  PASS_REGULAR_EXPRESSION "error: format not a string literal and no format arguments")

qv_test(NAME runtime_creator_test SANDBOX
  SRCS ${CMAKE_CURRENT_LIST_DIR}/creator_test.cpp
  DEPS qvruntime qvtest)
target_include_directories(runtime_creator_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(runtime_creator_test PRIVATE QV_RAW_PROBE="$<TARGET_FILE:qvtest_rawprobe>")
add_dependencies(runtime_creator_test qvtest_rawprobe)
