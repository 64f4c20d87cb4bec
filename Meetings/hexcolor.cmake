# Colours written as six hexadecimal digits, and the shade of a text that
# reads on its background: the same for the application and the widget.
target_sources(TollisMeetings PRIVATE HexColor.h HexColor.cpp ReadableColor.h ReadableColor.cpp)

if(TOLLIS_BUILD_TESTS)
  tollis_add_test(Meetings HexColorTest LIBS Tollis::Meetings)
endif()
