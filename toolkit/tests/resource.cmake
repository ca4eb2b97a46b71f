# Tests of resource arbitration, the priority holders and the owners
# collection.

qv_add_gtest(toolkit_priority_holder_test LABEL toolkit
  SOURCES priority_holder_test.cpp
  LIBRARIES qvtoolkit)

qv_add_gtest(toolkit_owners_collection_test LABEL toolkit
  SOURCES owners_collection_test.cpp
  LIBRARIES qvtoolkit)

qv_add_gtest(toolkit_resource_server_test LABEL toolkit
  SOURCES resource_server_test.cpp
  LIBRARIES qvtoolkit)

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

qv_add_gtest(toolkit_resource_stress_test LABEL toolkit
  SOURCES resource_stress_test.cpp
  LIBRARIES qvtoolkit)

# The interfaces as other code includes them, the classes' own headers
# beside their sources.
qv_header_check(toolkit_resource_headers_stand_alone
  HEADERS qvtk/IDiagCounters.h qvtk/IQVCPUPriorityHolder.h qvtk/IQVRWPriorityHolder.h qvtk/IQVResourceCallBack.h
          qvtk/IQVResourceCallbacksMgr.h qvtk/IQVResourceClient.h qvtk/IQVResourceHolder.h qvtk/IQVResourceServer.h
          qvtk/IQVResourcesOwnersInfoCollection.h
          CDiagCounters.h CQVCPUPriorityHolder.h CQVRWPriorityHolder.h CQVResourceCallBack.h
          CQVResourceCallbackWrapper.h CQVResourceCallbacksMgr.h CQVResourceClient.h CQVResourceHolder.h
          CQVResourceHolderInternalFrThr.h CQVResourceHolderWrapper.h CQVResourceServer.h CResourceEntry.h
          CResourcesOwnersInfoCollection.h
  INCLUDES ${CMAKE_CURRENT_LIST_DIR}/../include ${CMAKE_CURRENT_LIST_DIR}/../src
  DEPS qvruntime)
