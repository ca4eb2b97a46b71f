# Tests of resource arbitration, the priority holders and the owners
# collection.

qv_test(NAME toolkit_priority_holder_test
  SRCS priority_holder_test.cpp
  DEPS qvtoolkit)

qv_test(NAME toolkit_owners_collection_test
  SRCS owners_collection_test.cpp
  DEPS qvtoolkit)

# One case unlocks from a holder's own thread; the rest start none.
qv_test(NAME toolkit_resource_server_test
  THREADS_CASES "^ResourceServer[.]HoldersAreAskedWithTheServerFreeAndMayUnlockFromInside$"
  SRCS resource_server_test.cpp
  DEPS qvtoolkit)

qv_test(NAME toolkit_resource_client_test
  SRCS resource_client_test.cpp
  DEPS qvtoolkit)

# Only these cases start threads.
string(JOIN "|" toolkit_resource_holder_threads_cases
  "^ResourceHolder[.](PassesUnlockRequestsToTheApplicationWithItsLockFree|SaysWhenTheServersTookTheirTime|TheFinalFreeSaysHowLongLocksTookToGo)$")
qv_test(NAME toolkit_resource_holder_test THREADS_CASES "${toolkit_resource_holder_threads_cases}"
  SRCS resource_holder_test.cpp
  DEPS qvtoolkit)

add_executable(toolkit_resource_exit_helper resource_exit_helper.cpp)
target_link_libraries(toolkit_resource_exit_helper PRIVATE qvtoolkit)

qv_test(NAME toolkit_resource_callbacks_test THREADS
  SRCS resource_callbacks_test.cpp
  DEPS qvtoolkit qvtest)
target_compile_definitions(toolkit_resource_callbacks_test PRIVATE
  RESOURCE_EXIT_HELPER="$<TARGET_FILE:toolkit_resource_exit_helper>")
add_dependencies(toolkit_resource_callbacks_test toolkit_resource_exit_helper)

# Knows the toolkit only through its headers and the registrations directory.
qv_test(NAME toolkit_resource_arbitration_test THREADS SANDBOX
  SRCS resource_arbitration_test.cpp
  DEPS qvruntime qvtest)
target_include_directories(toolkit_resource_arbitration_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../include)
target_compile_definitions(toolkit_resource_arbitration_test PRIVATE QVTOOLKIT_MODULE="$<TARGET_FILE:QVToolKit>")
add_dependencies(toolkit_resource_arbitration_test QVToolKit)

qv_test(NAME toolkit_resource_stress_test THREADS
  SRCS resource_stress_test.cpp
  DEPS qvtoolkit)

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
