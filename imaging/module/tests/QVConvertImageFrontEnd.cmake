# The conversion component over the real colour-conversion front end.
qv_test(NAME QVConvertImageFrontEnd_test
  SRCS ${CMAKE_CURRENT_LIST_DIR}/CConvertImageFrontEnd_test.cpp
  DEPS qvconvertimage_objects qv_image_conversion qv_color_conversion imaging_codecs qvtestsystem)
target_link_libraries(QVConvertImageFrontEnd_test PRIVATE qv_image_resize qv_video_processing)
# ... with the packed 4:2:2 sources, beside libyuv.
qv_test(NAME QVConvertImagePacked422_test
  SRCS ${CMAKE_CURRENT_LIST_DIR}/CConvertImagePacked422_test.cpp
  DEPS qvconvertimage_objects qv_image_conversion qv_image_resize qv_video_processing qv_color_conversion imaging_codecs qvtestsystem yuv)
# ... with the 8-bit planar and semi-planar sources, beside libyuv.
qv_test(NAME QVConvertImagePlanar420_test
  SRCS ${CMAKE_CURRENT_LIST_DIR}/CConvertImagePlanar420_test.cpp
  DEPS qvconvertimage_objects qv_image_conversion qv_image_resize qv_video_processing qv_color_conversion imaging_codecs qvtestsystem yuv)
# ... with the board-block and Y41P sources, beside libyuv.
qv_test(NAME QVConvertImageBoardBlock_test
  SRCS ${CMAKE_CURRENT_LIST_DIR}/CConvertImageBoardBlock_test.cpp
  DEPS qvconvertimage_objects qv_image_conversion qv_image_resize qv_video_processing qv_color_conversion imaging_codecs qvtestsystem yuv)
# The stretch component over the real resize, conversion and image converter.
qv_test(NAME CStretchImageConverter_test
  SRCS ${CMAKE_CURRENT_LIST_DIR}/CStretchImageConverter_test.cpp
  DEPS qvconvertimage_objects qv_image_conversion qv_image_resize qv_video_processing qv_color_conversion imaging_codecs qvtestsystem)
# ... every pair of format ids against the conversion matrix, and BGRA with
# an alpha plane.
qv_test(NAME QVConvertImageMatrix_test
  SRCS ${CMAKE_CURRENT_LIST_DIR}/CConvertImageMatrix_test.cpp
  DEPS qvconvertimage_objects qv_image_conversion qv_image_resize qv_video_processing qv_color_conversion imaging_codecs qvtestsystem)
# ... with the 10-bit and 16-bit sources, beside libavcodec's V210 encoder.
find_package(PkgConfig REQUIRED)
pkg_check_modules(QV_CVI_AVCODEC REQUIRED IMPORTED_TARGET libavcodec libavutil)
qv_test(NAME QVConvertImageDeepColour_test
  SRCS ${CMAKE_CURRENT_LIST_DIR}/CConvertImageDeepColour_test.cpp
  DEPS qvconvertimage_objects qv_image_conversion qv_image_resize qv_video_processing qv_color_conversion imaging_codecs qvtestsystem
       PkgConfig::QV_CVI_AVCODEC)
# The deinterlacer component over the real filter and rows.
qv_test(NAME CVideoDeinterlacerYadif_test KERNEL THREADS
  SRCS ${CMAKE_CURRENT_LIST_DIR}/CVideoDeinterlacerYadif_test.cpp
  DEPS qvconvertimage_objects qv_image_conversion qv_image_resize qv_video_processing qv_color_conversion
       imaging_codecs qvtestsystem)
