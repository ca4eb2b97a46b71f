# Tests of the mixer, the movie timelines and the generator child, against
# the simulated title engine, the simulated movie reader and a fake
# generator. Included by the sample folder's rules, which define
# vigilplay_core; paths are taken from this file's own folder.

set(VP_TESTS ${CMAKE_CURRENT_LIST_DIR})

qv_add_gtest(vigilplay_timeline_test LABEL vigilplay
  SOURCES ${VP_TESTS}/timeline_test.cpp
  LIBRARIES vigilplay_core qvtest nlohmann_json::nlohmann_json)
target_compile_definitions(vigilplay_timeline_test PRIVATE VP_KXEXT_MODULE="$<TARGET_FILE:KXExtSim>")
add_dependencies(vigilplay_timeline_test KXExtSim QVFilmX)
