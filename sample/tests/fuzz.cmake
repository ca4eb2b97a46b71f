# Fuzz targets of the playout server's parsers (label "fuzz"): its HTTP
# handling driven in process, and config.json. Seeds under fuzz/.
set(VP_SRC ${CMAKE_CURRENT_SOURCE_DIR}/src)
set(VP_FUZZ ${CMAKE_CURRENT_SOURCE_DIR}/tests)

# The router with the page archive the program carries (web_web_zip.c, which
# the fuzz source includes from this build folder).
qv_add_fuzzer(vigilplay_web_server_fuzz
              SOURCES ${VP_FUZZ}/web_server_fuzz.cpp ${VP_SRC}/QVWebServer.cpp ${VP_SRC}/WebArchive.cpp
                      ${VP_SRC}/WebAuthentication.cpp ${VP_SRC}/TokenList.cpp
                      ${VP_SRC}/Password.cpp ${PROJECT_SOURCE_DIR}/runtime/src/guid.cpp
              INCLUDES ${VP_SRC} ${PROJECT_SOURCE_DIR}/runtime/include ${PROJECT_SOURCE_DIR}/platform/include
                       ${CMAKE_CURRENT_BINARY_DIR}
              LINK -levent -levent_pthreads -lzip -lcrypt
              SEEDS ${VP_FUZZ}/fuzz/web_server)
if(TARGET vigilplay_web_server_fuzz)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bin/vigilplay_web_server_fuzz APPEND DEPENDS ${VP_WEB_ZIP_C})
endif()

qv_add_fuzzer(vigilplay_config_fuzz
              SOURCES ${VP_FUZZ}/config_fuzz.cpp ${VP_SRC}/Config.cpp ${VP_SRC}/Password.cpp
              INCLUDES ${VP_SRC} ${PROJECT_SOURCE_DIR}/runtime/include
              LINK -lcrypt
              SEEDS ${VP_FUZZ}/fuzz/config)
