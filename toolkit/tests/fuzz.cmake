# Fuzz targets of what the toolkit reads from other processes (label
# "fuzz"): the section server's request, and the chunk descriptors a client
# FIFO hands its server FIFO. Seeds under fuzz/.
set(QV_TK_DIR ${CMAKE_CURRENT_LIST_DIR}/..)
set(QV_RT_DIR ${PROJECT_SOURCE_DIR}/runtime)

qv_add_fuzzer(toolkit_section_server_fuzz
              SOURCES ${CMAKE_CURRENT_LIST_DIR}/section_server_fuzz.cpp
                      ${QV_TK_DIR}/src/CSHMSocketsServer.cpp ${QV_TK_DIR}/src/SectionHandOver.cpp
              INCLUDES ${QV_TK_DIR}/include ${QV_TK_DIR}/src ${QV_RT_DIR}/include
              LINK -levent -levent_pthreads
              SEEDS ${CMAKE_CURRENT_LIST_DIR}/fuzz/section_server)

qv_add_fuzzer(toolkit_fifo_descriptor_fuzz
              SOURCES ${CMAKE_CURRENT_LIST_DIR}/fifo_descriptor_fuzz.cpp
                      ${QV_TK_DIR}/src/CQVRAMServerFifo.cpp ${QV_TK_DIR}/src/CQVRAMServerFifoMgr.cpp
                      ${QV_TK_DIR}/src/CQVRAMCommonFifo.cpp ${QV_TK_DIR}/src/CQVNamedMemorySection.cpp
                      ${QV_TK_DIR}/src/CSHMSocketsServer.cpp ${QV_TK_DIR}/src/SectionHandOver.cpp
                      ${QV_TK_DIR}/src/CGITWrapper.cpp ${QV_TK_DIR}/src/QVToolkitPlatform.cpp
                      ${QV_TK_DIR}/src/QVToolkitText.cpp ${QV_TK_DIR}/src/CQVToolkitDrv.cpp
                      ${QV_RT_DIR}/src/guid.cpp ${QV_RT_DIR}/src/utf.cpp ${QV_RT_DIR}/src/QVUnknown.cpp
                      ${QV_RT_DIR}/src/QVComObjectRoot.cpp ${QV_RT_DIR}/src/QVBSTR.cpp
              INCLUDES ${QV_TK_DIR}/include ${QV_TK_DIR}/src ${QV_RT_DIR}/include
              LINK -levent -levent_pthreads -lfmt -luuid
              SEEDS ${CMAKE_CURRENT_LIST_DIR}/fuzz/fifo_descriptor)
