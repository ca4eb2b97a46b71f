# cmake -DUNIT=<asm unit path> [-DEXPECT=<options>] -P qv_isa_suffix_test.cmake
#
# Looks UNIT up in the tree's instruction-set table; with EXPECT given, the
# options found must be those (";"-separated, "none" for a plain suffix).
# An unknown suffix ends the script with the table's own error.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../../../cmake/QvIsa.cmake)
qv_isa_flags(${UNIT} flags)
if(DEFINED EXPECT)
  if(EXPECT STREQUAL "none")
    set(EXPECT "")
  endif()
  if(NOT "${flags}" STREQUAL "${EXPECT}")
    message(FATAL_ERROR "${UNIT}: options '${flags}', expected '${EXPECT}'")
  endif()
endif()
message(STATUS "${UNIT}: options '${flags}'")
