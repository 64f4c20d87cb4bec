# Colours written as six hexadecimal digits, read the same way by the
# application and the widget.
target_sources(TollisMeetings PRIVATE HexColor.h HexColor.cpp)

if(TOLLIS_BUILD_TESTS)
  tollis_add_test(Meetings HexColorTest LIBS Tollis::Meetings)
endif()
