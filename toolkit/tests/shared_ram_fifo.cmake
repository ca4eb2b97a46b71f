# Tests of the shared RAM blocks and the RAM FIFOs. Every case that makes a
# block or a FIFO serves a section, so those run sandboxed.
find_package(ZLIB REQUIRED)

qv_test(NAME toolkit_fifo_ring_test
  SRCS fifo_ring_test.cpp
  DEPS qvtoolkit)

qv_test(NAME toolkit_fifo_server_test THREADS SANDBOX
  SRCS fifo_server_test.cpp
  DEPS qvtoolkit)
target_compile_definitions(toolkit_fifo_server_test PRIVATE
  FIFO_SECTION_PEER="${CMAKE_CURRENT_SOURCE_DIR}/fifo_section_peer.py")

qv_test(NAME toolkit_fifo_pair_test THREADS SANDBOX
  SRCS fifo_pair_test.cpp
  DEPS qvtoolkit)
target_compile_definitions(toolkit_fifo_pair_test PRIVATE
  FIFO_SECTION_PEER="${CMAKE_CURRENT_SOURCE_DIR}/fifo_section_peer.py")

qv_test(NAME toolkit_fifo_stream_test THREADS SANDBOX
  SRCS fifo_stream_test.cpp
  DEPS qvtoolkit ZLIB::ZLIB)
target_compile_definitions(toolkit_fifo_stream_test PRIVATE
  FIFO_SECTION_PEER="${CMAKE_CURRENT_SOURCE_DIR}/fifo_section_peer.py")

qv_test(NAME toolkit_shared_ram_test THREADS SANDBOX
  SRCS shared_ram_test.cpp
  DEPS qvtoolkit ZLIB::ZLIB)
target_compile_definitions(toolkit_shared_ram_test PRIVATE
  FIFO_SECTION_PEER="${CMAKE_CURRENT_SOURCE_DIR}/fifo_section_peer.py")

# Knows the toolkit only through its headers and the registrations directory.
add_executable(shared_ram_fifo_client shared_ram_fifo_client.cpp)
target_include_directories(shared_ram_fifo_client PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/../include)
target_link_libraries(shared_ram_fifo_client PRIVATE qvruntime fmt::fmt)

qv_test(NAME toolkit_shared_ram_fifo_module_test THREADS SANDBOX
  SRCS shared_ram_fifo_module_test.cpp
  DEPS qvruntime qvtest)
target_compile_definitions(toolkit_shared_ram_fifo_module_test PRIVATE
  QVTOOLKIT_MODULE="$<TARGET_FILE:QVToolKit>"
  SHARED_RAM_FIFO_CLIENT="$<TARGET_FILE:shared_ram_fifo_client>")
add_dependencies(toolkit_shared_ram_fifo_module_test QVToolKit shared_ram_fifo_client)

# The interfaces and records as other code includes them, the classes' own
# headers beside their sources.
qv_header_check(shared_ram_fifo_headers_stand_alone
  HEADERS qvtk/CQVRAMFifoChunkInfo.h qvtk/IQVClientSharedRAM.h qvtk/IQVRAMClientFifo.h qvtk/IQVRAMClientFifoMgr.h
          qvtk/IQVRAMFifo.h qvtk/IQVRAMServerFifo.h qvtk/IQVRAMServerFifoMgr.h qvtk/IQVServerSharedRAM.h
          CQVClientSharedRAM.h CQVClientSharedRAMMgr.h CQVRAMClientFifo.h CQVRAMClientFifoMgr.h CQVRAMCommonFifo.h
          CQVRAMServerFifo.h CQVRAMServerFifoMgr.h CQVServerSharedRAM.h CQVServerSharedRAMMgr.h CListedObjects.h
          CPeerManagerLink.h
  INCLUDES ${CMAKE_CURRENT_SOURCE_DIR}/../include ${CMAKE_CURRENT_SOURCE_DIR}/../src
  DEPS qvruntime)
