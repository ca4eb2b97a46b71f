# Tests of the shared RAM blocks and the RAM FIFOs. Every case that makes a
# block or a FIFO serves a section, so those run sandboxed.
find_package(ZLIB REQUIRED)

qv_add_gtest(toolkit_fifo_ring_test LABEL toolkit
  SOURCES fifo_ring_test.cpp
  LIBRARIES qvtoolkit)
