# Meeting descriptions given as plain text or HTML, imported without loading
# anything and reduced to text, bold, colour and underline, with links found
# in the visible text. The only service that needs QtGui (the text document).
find_package(Qt6 6.4 REQUIRED COMPONENTS Gui)
target_sources(TollisPlatform PRIVATE
  RichText/BoundedHtml.h RichText/BoundedHtml.cpp
  RichText/LinkDetector.h RichText/LinkDetector.cpp
  RichText/RichText.h RichText/RichText.cpp
  RichText/StyleWork.h RichText/StyleWork.cpp)
target_link_libraries(TollisPlatform PUBLIC Qt6::Gui)
if(TOLLIS_BUILD_TESTS)
  tollis_add_test(Platform LinkDetectorTest LIBS Tollis::Platform)
  tollis_add_test(Platform RichTextTest LIBS Tollis::Platform Qt6::Concurrent
    ENV TOLLIS_TEST_GUI=1 QT_QPA_PLATFORM=offscreen)
endif()
