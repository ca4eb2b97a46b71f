# Tests of the configuration, the password and token checks, the HTTP control server and
# (in e2e.cmake) the whole program.

qv_test(NAME vigilplay_config_test
  SRCS ${CMAKE_CURRENT_SOURCE_DIR}/tests/config_test.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/tests/login_test.cpp
  DEPS vigilplay_core qvtest)

# Binds port 8015, so each case runs in a private network namespace.
qv_test(NAME vigilplay_web_server_test SANDBOX
  SRCS ${CMAKE_CURRENT_SOURCE_DIR}/tests/web_server_test.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/tests/HttpClient.cpp
  DEPS vigilplay_core qvtest)
target_include_directories(vigilplay_web_server_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
target_compile_definitions(vigilplay_web_server_test PRIVATE VP_WEB_DIR="${CMAKE_CURRENT_SOURCE_DIR}/web")
