# Tests of the object model, the module path and the runtime configuration,
# with the test modules and helper programs they drive. Fixture targets are
# meant only for these tests.

set(QV_RT_FIXTURES ${CMAKE_CURRENT_LIST_DIR}/fixtures)

qv_add_component_module(qvtest_module_a SOURCES ${QV_RT_FIXTURES}/module_a.cpp)
qv_add_component_module(qvtest_module_b SOURCES ${QV_RT_FIXTURES}/module_b.cpp)
target_include_directories(qvtest_module_a PRIVATE ${QV_RT_FIXTURES})
target_include_directories(qvtest_module_b PRIVATE ${QV_RT_FIXTURES})

# Loadable, but with none of the four exports.
add_library(qvtest_plain_library MODULE ${QV_RT_FIXTURES}/plain_library.cpp)
set_target_properties(qvtest_plain_library PROPERTIES CXX_VISIBILITY_PRESET hidden)

add_executable(qvtest_comtool ${QV_RT_FIXTURES}/comtool.cpp)
target_include_directories(qvtest_comtool PRIVATE ${QV_RT_FIXTURES})
target_link_libraries(qvtest_comtool PRIVATE qvruntime)

# Exports everything it defines, its own class table included.
add_executable(qvtest_exporting_host ${QV_RT_FIXTURES}/exporting_host.cpp)
target_include_directories(qvtest_exporting_host PRIVATE ${QV_RT_FIXTURES})
target_link_libraries(qvtest_exporting_host PRIVATE qvruntime_module qvruntime)
set_target_properties(qvtest_exporting_host PROPERTIES ENABLE_EXPORTS ON)

set(QV_RT_FIXTURE_DEFINITIONS
  QVTEST_MODULE_A="$<TARGET_FILE:qvtest_module_a>"
  QVTEST_MODULE_B="$<TARGET_FILE:qvtest_module_b>"
  QVTEST_PLAIN_LIBRARY="$<TARGET_FILE:qvtest_plain_library>"
  QVTEST_COMTOOL="$<TARGET_FILE:qvtest_comtool>"
  QVTEST_EXPORTING_HOST="$<TARGET_FILE:qvtest_exporting_host>")
set(QV_RT_FIXTURE_TARGETS qvtest_module_a qvtest_module_b qvtest_plain_library qvtest_comtool qvtest_exporting_host)

qv_test(NAME runtime_object_test THREADS
  SRCS object_test.cpp
  DEPS qvruntime)
target_include_directories(runtime_object_test PRIVATE ${QV_RT_FIXTURES})

qv_test(NAME runtime_guid_test
  SRCS guid_test.cpp
  DEPS qvruntime)

qv_test(NAME runtime_config_file_test
  SRCS config_file_test.cpp
  DEPS qvruntime qvtest)

# Only the first use from eight threads starts any.
qv_test(NAME runtime_module_test SANDBOX THREADS_CASES "^ModulePath[.]FirstUseFromEightThreads$"
  SRCS module_test.cpp
  DEPS qvruntime qvtest)
target_include_directories(runtime_module_test PRIVATE ${QV_RT_FIXTURES})
target_compile_definitions(runtime_module_test PRIVATE ${QV_RT_FIXTURE_DEFINITIONS})
add_dependencies(runtime_module_test ${QV_RT_FIXTURE_TARGETS})

# Counts the loader calls of its own runtime copy through --wrap.
qv_test(NAME runtime_dll_cache_test SANDBOX
  SRCS dll_cache_test.cpp
  DEPS qvruntime qvtest)
target_include_directories(runtime_dll_cache_test PRIVATE ${QV_RT_FIXTURES})
target_compile_definitions(runtime_dll_cache_test PRIVATE ${QV_RT_FIXTURE_DEFINITIONS})
target_link_options(runtime_dll_cache_test PRIVATE -Wl,--wrap=dlopen -Wl,--wrap=dlsym)
add_dependencies(runtime_dll_cache_test ${QV_RT_FIXTURE_TARGETS})

# Each of these public headers compiles on its own, and twice over.
qv_header_check(qvtest_module_headers
  HEADERS qv/status.h qv/guid.h qv/HModule.h qv/IQVUnknown.h qv/QVUnknown.h qv/CLINFO.h qv/QVComObjectRoot.h
          qv/QVComObject.h qv/QVComClassFactory.h qv/QVModule.h qv/QVComHelper.h qv/QVDLLCache.h qv/QVSmartPtr.h
          qv/Trim.h qv/CQVConfigFile.h
  INCLUDES ${CMAKE_CURRENT_LIST_DIR}/../include)
