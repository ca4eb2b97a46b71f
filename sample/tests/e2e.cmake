# End-to-end tests: the real vigilplay with the simulated board manager and
# movie reader, each case in its own sandbox (private /etc, /tmp, port 8015).

add_library(vigilplay_e2e_harness STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/tests/VigilplayRun.cpp)
target_include_directories(vigilplay_e2e_harness PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/tests)
target_link_libraries(vigilplay_e2e_harness PUBLIC vigilplay_http_client qvtest qvruntime nlohmann_json::nlohmann_json
                      GTest::gtest)
target_compile_definitions(vigilplay_e2e_harness PUBLIC
  VIGILPLAY_EXE="$<TARGET_FILE:vigilplay>"
  VP_KXEXT_MODULE="$<TARGET_FILE:KXExtSim>")
add_dependencies(vigilplay_e2e_harness vigilplay KXExtSim QVFilmX)

qv_test(NAME vigilplay_e2e_test THREADS SANDBOX TIMEOUT 180
  SRCS ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e_test.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e_play_test.cpp
  DEPS vigilplay_e2e_harness)

# The page in headless Chromium (chromium and chromium-driver from
# scripts/install-deps.sh). Screenshots land in the build's test-artifacts.
qv_test(NAME vigilplay_page_test THREADS SANDBOX TIMEOUT 180
  SRCS ${CMAKE_CURRENT_SOURCE_DIR}/tests/page_test.cpp
  DEPS vigilplay_e2e_harness)
target_compile_definitions(vigilplay_page_test PRIVATE VP_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/test-artifacts")
