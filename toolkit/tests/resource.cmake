# Tests of resource arbitration, the priority holders and the owners
# collection.

set(QV_TK_RESOURCE_INTERNALS ${CMAKE_CURRENT_LIST_DIR}/../src)

qv_add_gtest(toolkit_priority_holder_test LABEL toolkit
  SOURCES priority_holder_test.cpp
  LIBRARIES qvtoolkit)

qv_add_gtest(toolkit_owners_collection_test LABEL toolkit
  SOURCES owners_collection_test.cpp
  LIBRARIES qvtoolkit)

qv_add_gtest(toolkit_resource_server_test LABEL toolkit
  SOURCES resource_server_test.cpp
  LIBRARIES qvtoolkit)
target_include_directories(toolkit_resource_server_test PRIVATE ${QV_TK_RESOURCE_INTERNALS})

qv_add_gtest(toolkit_resource_client_test LABEL toolkit
  SOURCES resource_client_test.cpp
  LIBRARIES qvtoolkit)

qv_add_gtest(toolkit_resource_holder_test LABEL toolkit
  SOURCES resource_holder_test.cpp
  LIBRARIES qvtoolkit)

add_executable(toolkit_resource_exit_helper resource_exit_helper.cpp)
target_link_libraries(toolkit_resource_exit_helper PRIVATE qvtoolkit)

qv_add_gtest(toolkit_resource_callbacks_test LABEL toolkit
  SOURCES resource_callbacks_test.cpp
  LIBRARIES qvtoolkit qvtest)
target_compile_definitions(toolkit_resource_callbacks_test PRIVATE
  RESOURCE_EXIT_HELPER="$<TARGET_FILE:toolkit_resource_exit_helper>")
add_dependencies(toolkit_resource_callbacks_test toolkit_resource_exit_helper)

# Knows the toolkit only through its headers and the registrations directory.
qv_add_gtest(toolkit_resource_arbitration_test LABEL toolkit SANDBOX
  SOURCES resource_arbitration_test.cpp
  LIBRARIES qvruntime qvtest)
target_include_directories(toolkit_resource_arbitration_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../include)
target_compile_definitions(toolkit_resource_arbitration_test PRIVATE QVTOOLKIT_MODULE="$<TARGET_FILE:QVToolKit>")
add_dependencies(toolkit_resource_arbitration_test QVToolKit)
