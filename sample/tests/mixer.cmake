# Tests of the mixer, the movie timelines and the generator child, against
# the simulated title engine, the simulated movie reader and a fake
# generator. Included by the sample folder's rules, which define
# vigilplay_core; paths are taken from this file's own folder.

set(VP_TESTS ${CMAKE_CURRENT_LIST_DIR})

qv_test(NAME vigilplay_timeline_test THREADS SANDBOX
  SRCS ${VP_TESTS}/timeline_test.cpp
  DEPS vigilplay_core qvtest nlohmann_json::nlohmann_json)
target_compile_definitions(vigilplay_timeline_test PRIVATE VP_KXEXT_MODULE="$<TARGET_FILE:KXExtSim>")
add_dependencies(vigilplay_timeline_test KXExtSim QVFilmX)

qv_test(NAME vigilplay_mixer_test THREADS SANDBOX
  SRCS ${VP_TESTS}/mixer_test.cpp
  DEPS vigilplay_core qvtest nlohmann_json::nlohmann_json)
target_compile_definitions(vigilplay_mixer_test PRIVATE VP_KXEXT_MODULE="$<TARGET_FILE:KXExtSim>")
add_dependencies(vigilplay_mixer_test KXExtSim QVFilmX)

# Stands in for the generator where its command line and signals are what
# a test looks at; for this folder's tests only.
add_executable(vigilplay_fake_generator ${VP_TESTS}/fake_generator.cpp)
target_link_libraries(vigilplay_fake_generator PRIVATE nlohmann_json::nlohmann_json)

qv_test(NAME vigilplay_generator_test SANDBOX
  SRCS ${VP_TESTS}/extapp_test.cpp
  DEPS vigilplay_core qvtest nlohmann_json::nlohmann_json)
target_compile_definitions(vigilplay_generator_test PRIVATE
  VP_FAKE_GENERATOR="$<TARGET_FILE:vigilplay_fake_generator>")
add_dependencies(vigilplay_generator_test vigilplay_fake_generator)

qv_test(NAME vigilplay_zonecaster_test THREADS SANDBOX
  SRCS ${VP_TESTS}/zonecaster_test.cpp
  DEPS vigilplay_core qvtest)
target_compile_definitions(vigilplay_zonecaster_test PRIVATE VP_ZONECASTER="$<TARGET_FILE:Zonecaster>")
add_dependencies(vigilplay_zonecaster_test Zonecaster)

# The real vigilplay and the real generator over many commands; the harness
# comes with the end-to-end tests.
qv_test(NAME vigilplay_soak_test THREADS SANDBOX TIMEOUT 240
  SRCS ${VP_TESTS}/soak_test.cpp
  DEPS vigilplay_e2e_harness qvtest)
target_compile_definitions(vigilplay_soak_test PRIVATE VP_ZONECASTER="$<TARGET_FILE:Zonecaster>")
add_dependencies(vigilplay_soak_test Zonecaster)
