# Fuzz targets of the runtime's text readers (label "fuzz"): GUID texts, the
# UTF-8/UTF-16 conversions and the configuration file. Seeds under fuzz/.
set(QV_RUNTIME_DIR ${CMAKE_CURRENT_LIST_DIR}/..)

qv_add_fuzzer(runtime_guid_fuzz
              SOURCES ${CMAKE_CURRENT_LIST_DIR}/guid_fuzz.cpp ${QV_RUNTIME_DIR}/src/guid.cpp
              INCLUDES ${QV_RUNTIME_DIR}/include
              SEEDS ${CMAKE_CURRENT_LIST_DIR}/fuzz/guid)

qv_add_fuzzer(runtime_utf_fuzz
              SOURCES ${CMAKE_CURRENT_LIST_DIR}/utf_fuzz.cpp ${QV_RUNTIME_DIR}/src/utf.cpp
              INCLUDES ${QV_RUNTIME_DIR}/include
              SEEDS ${CMAKE_CURRENT_LIST_DIR}/fuzz/utf)

qv_add_fuzzer(runtime_config_file_fuzz
              SOURCES ${CMAKE_CURRENT_LIST_DIR}/config_file_fuzz.cpp
              INCLUDES ${QV_RUNTIME_DIR}/include
              SEEDS ${CMAKE_CURRENT_LIST_DIR}/fuzz/config_file)
