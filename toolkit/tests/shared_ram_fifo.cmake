# Tests of the shared RAM blocks and the RAM FIFOs. Every case that makes a
# block or a FIFO serves a section, so those run sandboxed.
find_package(ZLIB REQUIRED)

qv_add_gtest(toolkit_fifo_ring_test LABEL toolkit
  SOURCES fifo_ring_test.cpp
  LIBRARIES qvtoolkit)

qv_add_gtest(toolkit_fifo_server_test LABEL toolkit SANDBOX
  SOURCES fifo_server_test.cpp
  LIBRARIES qvtoolkit)
target_compile_definitions(toolkit_fifo_server_test PRIVATE
  FIFO_SECTION_PEER="${CMAKE_CURRENT_SOURCE_DIR}/fifo_section_peer.py")

qv_add_gtest(toolkit_fifo_pair_test LABEL toolkit SANDBOX
  SOURCES fifo_pair_test.cpp
  LIBRARIES qvtoolkit)
target_compile_definitions(toolkit_fifo_pair_test PRIVATE
  FIFO_SECTION_PEER="${CMAKE_CURRENT_SOURCE_DIR}/fifo_section_peer.py")

qv_add_gtest(toolkit_fifo_stream_test LABEL toolkit SANDBOX
  SOURCES fifo_stream_test.cpp
  LIBRARIES qvtoolkit ZLIB::ZLIB)
target_compile_definitions(toolkit_fifo_stream_test PRIVATE
  FIFO_SECTION_PEER="${CMAKE_CURRENT_SOURCE_DIR}/fifo_section_peer.py")

qv_add_gtest(toolkit_shared_ram_test LABEL toolkit SANDBOX
  SOURCES shared_ram_test.cpp
  LIBRARIES qvtoolkit ZLIB::ZLIB)
target_compile_definitions(toolkit_shared_ram_test PRIVATE
  FIFO_SECTION_PEER="${CMAKE_CURRENT_SOURCE_DIR}/fifo_section_peer.py")
