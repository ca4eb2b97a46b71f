# Tests of the configuration, the password and token checks, the HTTP control server and
# (in e2e.cmake) the whole program.

qv_test(NAME vigilplay_config_test
  SRCS ${CMAKE_CURRENT_SOURCE_DIR}/tests/config_test.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/tests/login_test.cpp
  DEPS vigilplay_core qvtest)

# Binds port 8015, so each case runs in a private network namespace.
# The tests' HTTP client, for this test and the end-to-end ones.
add_library(vigilplay_http_client STATIC ${CMAKE_CURRENT_SOURCE_DIR}/tests/HttpClient.cpp)
target_include_directories(vigilplay_http_client PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/tests)

qv_test(NAME vigilplay_web_server_test THREADS SANDBOX
  SRCS ${CMAKE_CURRENT_SOURCE_DIR}/tests/web_server_test.cpp
  DEPS vigilplay_core vigilplay_http_client qvtest)
target_include_directories(vigilplay_web_server_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
target_compile_definitions(vigilplay_web_server_test PRIVATE VP_WEB_DIR="${CMAKE_CURRENT_SOURCE_DIR}/web")
