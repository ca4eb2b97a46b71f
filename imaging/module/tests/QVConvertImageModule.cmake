# Tests of the module as its clients meet it, and of the classes that
# compute for themselves: the memory copy component, the Y16/Y16A converters
# and gamma tables, title RLE, the field restore and field interpolation,
# and the wrapper components (conversion, stretch, title mixers, video codec,
# deinterlacer) over fakes of their services.

find_package(PkgConfig REQUIRED)
pkg_check_modules(QV_SWSCALE REQUIRED IMPORTED_TARGET libswscale libavutil)

# The built module: loaded, registered and created by class identifier in
# a sandbox of its own per case.
qv_test(NAME QVConvertImageModule_test SANDBOX
  SRCS ${CMAKE_CURRENT_LIST_DIR}/QVConvertImageModule_test.cpp
  DEPS qvimagebase qvruntime qvtest)
target_compile_definitions(QVConvertImageModule_test PRIVATE
  QV_CONVERT_IMAGE_MODULE="$<TARGET_FILE:QVConvertImage>")
add_dependencies(QVConvertImageModule_test QVConvertImage)

# The title mixers of the built module on real pictures, against the
# compositing's reference kernels run in the test.
qv_test(NAME QVTitleMixerModule_test SANDBOX
  SRCS ${CMAKE_CURRENT_LIST_DIR}/QVTitleMixerModule_test.cpp
  DEPS qvimagebase qvruntime qv_color_conversion)
target_compile_definitions(QVTitleMixerModule_test PRIVATE
  QV_CONVERT_IMAGE_MODULE="$<TARGET_FILE:QVConvertImage>")
add_dependencies(QVTitleMixerModule_test QVConvertImage)

# Deinterlacing and combining of the built module, against the band entry
# point and libyuv in the test.
qv_test(NAME QVVideoProcessingModule_test THREADS SANDBOX
  SRCS ${CMAKE_CURRENT_LIST_DIR}/QVVideoProcessingModule_test.cpp
  DEPS qvimagebase qvruntime qv_video_processing yuv)
target_compile_definitions(QVVideoProcessingModule_test PRIVATE
  QV_CONVERT_IMAGE_MODULE="$<TARGET_FILE:QVConvertImage>")
add_dependencies(QVVideoProcessingModule_test QVConvertImage)

# The stretch component of the built module on real UYVY frames, against
# the resize's two passes run in the test.
qv_test(NAME QVStretchImageModule_test SANDBOX
  SRCS ${CMAKE_CURRENT_LIST_DIR}/QVStretchImageModule_test.cpp
  DEPS qvimagebase qvruntime qv_image_resize)
target_compile_definitions(QVStretchImageModule_test PRIVATE
  QV_CONVERT_IMAGE_MODULE="$<TARGET_FILE:QVConvertImage>")
add_dependencies(QVStretchImageModule_test QVConvertImage)

# The KSXD and KSXT rows of the built module's video codec, by class identifier.
qv_test(NAME QVKsxdCodecModule_test THREADS SANDBOX
  SRCS ${CMAKE_CURRENT_LIST_DIR}/QVKsxdCodecModule_test.cpp
  DEPS qvimagebase qvruntime)
target_compile_definitions(QVKsxdCodecModule_test PRIVATE
  QV_CONVERT_IMAGE_MODULE="$<TARGET_FILE:QVConvertImage>")
add_dependencies(QVKsxdCodecModule_test QVConvertImage)

# The classes in process, over the recording fakes.
qv_test(NAME QVConvertImageClasses_test
  SRCS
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
  DEPS qvconvertimage_objects imaging_fakes qvtestsystem PkgConfig::QV_SWSCALE)

# The stand-ins fail and the fakes record: what the module and the
# component tests rely on.
# The stretch component in process over the real resize, the converter a
# recording fake; the case that checks the row a table-driven family
# resolves to once more per forced processor mask, each in its own process.
qv_test(NAME CStretchImageResize_test KERNEL
  MASKS ${QV_KERNEL_TEST_MASKS}
  MASK_CASES StretchOverResize.BgraThirdWidthIsTheAreaMean
  SRCS ${CMAKE_CURRENT_LIST_DIR}/CStretchImageResize_test.cpp
  DEPS qvconvertimage_objects imaging_fakes_real_resize qv_image_resize qvtestsystem)

qv_test(NAME QVServiceFakes_test
  SRCS ${CMAKE_CURRENT_LIST_DIR}/QVServiceFakes_test.cpp
  DEPS imaging_fakes)

# Every public header of the module compiles on its own, and twice over.
qv_header_check(qvconvertimage_header_check
  HEADERS
    qvcvi/IConvertImage.h
    qvcvi/ICopyMemory.h
    qvcvi/IDeinterlaceMaker.h
    qvcvi/IStretchImage.h
    qvcvi/ITitleMixer.h
    qvcvi/IVideoCodec.h
    qvcvi/IVideoDeinterlacer.h
    qvcvi/IVideoInterpolation.h
    qvcvi/IY16ARLECompressor.h
    qvcvi/QVConvertImage.h
    qv_services/qv_color_conversion.h
    qv_services/qv_h264_decoder.h
    qv_services/qv_image_resize.h
    qv_services/qv_intra_codecs.h
    qv_services/qv_title_compositing.h
    qv_services/qv_video_processing.h
  DEPS qvimagebase qvruntime)

# The MMES rows of the built module's video codec, judged by libavcodec.
qv_test(NAME QVMmesModule_test THREADS SANDBOX LABEL oracle
  SRCS ${CMAKE_CURRENT_LIST_DIR}/QVMmesModule_test.cpp
  DEPS qvimagebase qvruntime qvcodecoracle)
target_compile_definitions(QVMmesModule_test PRIVATE
  QV_CONVERT_IMAGE_MODULE="$<TARGET_FILE:QVConvertImage>")
add_dependencies(QVMmesModule_test QVConvertImage)

# The DV rows of the built module's video codec, ffmpeg's frames judged by libavcodec.
qv_test(NAME QVDvModule_test THREADS SANDBOX LABEL oracle
  SRCS ${CMAKE_CURRENT_LIST_DIR}/QVDvModule_test.cpp
  DEPS qvimagebase qvruntime qvcodecfixture qvcodecoracle qv_dv_codec)
target_compile_definitions(QVDvModule_test PRIVATE
  QV_CONVERT_IMAGE_MODULE="$<TARGET_FILE:QVConvertImage>")
add_dependencies(QVDvModule_test QVConvertImage)

# The "QVH1" rows of the built module's video codec decoding ffmpeg's DVCPRO
# HD frames, beside the decoder called directly and libavcodec.
qv_test(NAME QVDvcpro100Module_test THREADS SANDBOX LABEL oracle
  SRCS ${CMAKE_CURRENT_LIST_DIR}/QVDvcpro100Module_test.cpp
  DEPS qvimagebase qvruntime qvcodecfixture qvcodecoracle qv_dv_codec)
target_compile_definitions(QVDvcpro100Module_test PRIVATE
  QV_CONVERT_IMAGE_MODULE="$<TARGET_FILE:QVConvertImage>")
add_dependencies(QVDvcpro100Module_test QVConvertImage)

# The AVC1 row of the built module's video codec, x264 streams judged by libavcodec.
qv_test(NAME QVAvcCodecModule_test THREADS SANDBOX LABEL oracle
  SRCS ${CMAKE_CURRENT_LIST_DIR}/QVAvcCodecModule_test.cpp
  DEPS qvimagebase qvruntime qvcodecoracle)
target_compile_definitions(QVAvcCodecModule_test PRIVATE
  QV_CONVERT_IMAGE_MODULE="$<TARGET_FILE:QVConvertImage>"
  QV_H264_FIELD_SEED_TOOL="$<TARGET_FILE:h264_field_seed_tool>")
add_dependencies(QVAvcCodecModule_test QVConvertImage h264_field_seed_tool)

# The motion-JPEG row of the built module's video codec, judged by TurboJPEG.
qv_test(NAME QVMjpegModule_test SANDBOX LABEL oracle THREADS
  SRCS ${CMAKE_CURRENT_LIST_DIR}/QVMjpegModule_test.cpp
  DEPS qvimagebase qvruntime qvcodecoracle)
target_compile_definitions(QVMjpegModule_test PRIVATE
  QV_CONVERT_IMAGE_MODULE="$<TARGET_FILE:QVConvertImage>")
add_dependencies(QVMjpegModule_test QVConvertImage)

# Never run by ctest: build_dir/bin/QVAvcComponent_benchmark, the module's AVC row through
# DllGetClassObject and Decode beside libavcodec at one thread and at its automatic threading, at
# all workers and at one; the decoder itself linked in for its pipeline counters.
if(QV_BUILD_BENCHMARKS)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(QV_AVC_COMPONENT_BENCH_PEERS REQUIRED IMPORTED_TARGET libavcodec libavutil)
  qv_benchmark(NAME QVAvcComponent_benchmark
    SRCS ${CMAKE_CURRENT_LIST_DIR}/QVAvcComponent_benchmark.cpp
    DEPS qvimagebase qvruntime qvcodecfixture qv_h264_decoder PkgConfig::QV_AVC_COMPONENT_BENCH_PEERS GTest::gtest)
  target_compile_definitions(QVAvcComponent_benchmark PRIVATE QV_CONVERT_IMAGE_MODULE="$<TARGET_FILE:QVConvertImage>")
  add_dependencies(QVAvcComponent_benchmark QVConvertImage)

  # build_dir/bin/QVDvComponent_benchmark: the DV rows through DllGetClassObject and Decode into
  # UYVY and BGRA, at one worker and at all, beside libavcodec's dvvideo and libswscale, and into
  # the decoder's own layout (through the library's decoder where the component has no such
  # destination); then the DV encoders from UYVY beside libavcodec's dvvideo encoder, with the
  # PSNR of both read back.
  pkg_check_modules(QV_DV_COMPONENT_BENCH_PEERS REQUIRED IMPORTED_TARGET libavcodec libswscale libavutil)
  qv_benchmark(NAME QVDvComponent_benchmark
    SRCS ${CMAKE_CURRENT_LIST_DIR}/QVDvComponent_benchmark.cpp
    DEPS qvimagebase qvruntime qvcodecfixture qvcodecoracle qv_dv_codec PkgConfig::QV_DV_COMPONENT_BENCH_PEERS
         GTest::gtest)
  target_compile_definitions(QVDvComponent_benchmark PRIVATE QV_CONVERT_IMAGE_MODULE="$<TARGET_FILE:QVConvertImage>")
  add_dependencies(QVDvComponent_benchmark QVConvertImage)

  # build_dir/bin/QVMjpegComponent_benchmark: the "QVMJ" row through DllGetClassObject and Decode
  # of cjpeg pictures into UYVY and BGRA, at one worker and at all, beside TurboJPEG on one thread
  # and on as many, one picture a thread.
  pkg_check_modules(QV_MJPEG_COMPONENT_BENCH_PEERS REQUIRED IMPORTED_TARGET libturbojpeg libavcodec libavutil)
  qv_benchmark(NAME QVMjpegComponent_benchmark
    SRCS ${CMAKE_CURRENT_LIST_DIR}/QVMjpegComponent_benchmark.cpp
    DEPS qvimagebase qvruntime qvcodecfixture PkgConfig::QV_MJPEG_COMPONENT_BENCH_PEERS GTest::gtest)
  target_compile_definitions(QVMjpegComponent_benchmark PRIVATE
    QV_CONVERT_IMAGE_MODULE="$<TARGET_FILE:QVConvertImage>")
  add_dependencies(QVMjpegComponent_benchmark QVConvertImage)

  # The benchmarks of the entry points that time the module's objects beside
  # them, so they stand here rather than beside the entry points; the
  # entries' own check units come along to register the rows they time.
  set(qv_cc_dir ${PROJECT_SOURCE_DIR}/imaging/source/qv_color_conversion)
  pkg_check_modules(QV_CONVERSION_BENCH_PEERS REQUIRED IMPORTED_TARGET libswscale libavcodec libavutil)

  # build_dir/bin/qv_color_conversion_benchmark: qvConvertImage beside libyuv and libav pair by
  # pair, hot and cold, with a memcpy roof; the component pairs through the built module, loaded
  # as a client does. Later pairs join its table.
  qv_benchmark(NAME qv_color_conversion_benchmark
    SRCS ${CMAKE_CURRENT_LIST_DIR}/qv_color_conversion_benchmark.cpp
         ${qv_cc_dir}/qv_yuv422_to_bgr/tests/qv_yuv422_to_bgr_check.cpp
         ${qv_cc_dir}/qv_yuv420_to_bgr/tests/qv_yuv420_to_bgr_check.cpp
         ${qv_cc_dir}/qv_deep_to_bgr/tests/qv_deep_to_bgr_check.cpp
    DEPS qv_color_conversion qv_color_conversion_deep_to_bgr qv_image_conversion qvtestsystem qvruntime yuv
         PkgConfig::QV_CONVERSION_BENCH_PEERS ${CMAKE_DL_LIBS})
  target_compile_definitions(qv_color_conversion_benchmark PRIVATE
    QV_CONVERT_IMAGE_MODULE="$<TARGET_FILE:QVConvertImage>")
  add_dependencies(qv_color_conversion_benchmark QVConvertImage)

  # build_dir/bin/qv_title_entries_benchmark: the compositing entry points beside libyuv, hot and
  # cold, with the NP-title rows, a memcpy roof for the moves, and MovTitle through the built module.
  qv_benchmark(NAME qv_title_entries_benchmark
    SRCS ${CMAKE_CURRENT_LIST_DIR}/qv_title_entries_benchmark.cpp
         ${qv_cc_dir}/qv_title_compositing/tests/qv_title_compositing_check.cpp
    DEPS qv_color_conversion qvtestsystem qvruntime yuv)
  target_compile_definitions(qv_title_entries_benchmark PRIVATE QV_CONVERT_IMAGE_MODULE="$<TARGET_FILE:QVConvertImage>")
  add_dependencies(qv_title_entries_benchmark QVConvertImage)

  # build_dir/bin/qv_image_resize_benchmark: the resize entry points beside libyuv and libswscale,
  # the UYVY stretch through the stretch component (in process) and as its two passes, I420 and
  # BGRA two-pass resizes, UYVY into NV12 at 2:1.
  qv_benchmark(NAME qv_image_resize_benchmark
    SRCS ${CMAKE_CURRENT_LIST_DIR}/qv_image_resize_benchmark.cpp
    DEPS qvconvertimage_objects qv_image_conversion qv_image_resize qv_video_processing qv_color_conversion
         imaging_codecs PkgConfig::QV_SWSCALE yuv qvtestsystem)
endif()
