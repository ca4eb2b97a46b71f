# Tests of the module as its clients meet it, and of the classes that
# compute for themselves: the memory copy component, the Y16/Y16A converters
# and gamma tables, title RLE, the field restore and field interpolation.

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
  LIBRARIES qvconvertimage_objects imaging_fakes qvtestsystem PkgConfig::QV_SWSCALE)
