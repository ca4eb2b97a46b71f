# Tests of the module as its clients meet it, and of the classes that
# compute for themselves: the memory copy component, the Y16/Y16A converters
# and gamma tables, title RLE, the field restore and field interpolation,
# and the wrapper components (conversion, stretch, title mixers, video codec,
# deinterlacer) over fakes of their services.

find_package(PkgConfig REQUIRED)
pkg_check_modules(QV_SWSCALE REQUIRED IMPORTED_TARGET libswscale libavutil)

# The built module: loaded, registered and created by class identifier in
# a sandbox of its own per case.
qv_add_gtest(QVConvertImageModule_test LABEL imaging SANDBOX
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/QVConvertImageModule_test.cpp
  LIBRARIES qvimagebase qvruntime qvtest)
target_compile_definitions(QVConvertImageModule_test PRIVATE
  QV_CONVERT_IMAGE_MODULE="$<TARGET_FILE:QVConvertImage>")
add_dependencies(QVConvertImageModule_test QVConvertImage)

# The classes in process, over the recording fakes.
qv_add_gtest(QVConvertImageClasses_test LABEL imaging
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CCopyMemory_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CYUVConverter_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CImageConverter_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CMixTitle_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CY16ARLECompressor_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CDeinterlaceMaker_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CVideoInterpolation_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CVideoDeinterlacer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CStretchImage_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CConvertImage_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CTitleMixer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CVideoCodec_test.cpp
  LIBRARIES qvconvertimage_objects imaging_fakes qvtestsystem PkgConfig::QV_SWSCALE)

# The stand-ins fail and the fakes record: what the module and the
# component tests rely on.
qv_add_gtest(QVServiceSeams_test LABEL imaging
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/QVServiceStubs_test.cpp
  LIBRARIES imaging_stubs)
qv_add_gtest(QVServiceFakes_test LABEL imaging
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/QVServiceFakes_test.cpp
  LIBRARIES imaging_fakes)

# Every public header of the module compiles on its own.
file(GLOB QV_CONVERT_IMAGE_HEADERS CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/imaging/include/qvcvi/*.h
  ${PROJECT_SOURCE_DIR}/imaging/include/qv_services/*.h)
set(QV_CONVERT_IMAGE_HEADER_UNITS)
foreach(header ${QV_CONVERT_IMAGE_HEADERS})
  file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR}/imaging/include ${header})
  string(REPLACE "/" "_" unit_name ${name})
  set(unit ${CMAKE_CURRENT_BINARY_DIR}/header_check/${unit_name}.cpp)
  file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${name}\"\n#include \"${name}\"\n")
  list(APPEND QV_CONVERT_IMAGE_HEADER_UNITS ${unit})
endforeach()
add_library(qvconvertimage_header_check OBJECT ${QV_CONVERT_IMAGE_HEADER_UNITS})
target_link_libraries(qvconvertimage_header_check PRIVATE qvimagebase qvruntime)
