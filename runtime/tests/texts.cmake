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

qv_add_gtest(runtime_bstr_test LABEL runtime
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bstr_test.cpp
  LIBRARIES qvruntime qvtest_bstr_peer)

qv_add_gtest(runtime_utf_test LABEL runtime
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/utf_test.cpp
  LIBRARIES qvruntime)

qv_add_gtest(runtime_error_test LABEL runtime
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/error_test.cpp
  LIBRARIES qvruntime)

