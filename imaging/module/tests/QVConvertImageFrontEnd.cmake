# The conversion component over the real colour-conversion front end.
qv_add_gtest(QVConvertImageFrontEnd_test LABEL imaging
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CConvertImageFrontEnd_test.cpp
  LIBRARIES qvconvertimage_objects qv_color_conversion imaging_stubs qvtestsystem)
