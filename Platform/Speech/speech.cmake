# The speech tool (espeak-ng) and the desktop's sound theme.
target_sources(TollisPlatform PRIVATE
  Speech/SpeechSynthesizer.h Speech/SpeechSynthesizer.cpp
  Speech/SystemSounds.h Speech/SystemSounds.cpp)
if(TOLLIS_BUILD_TESTS)
  tollis_add_test(Platform SpeechSynthesizerTest LIBS Tollis::Platform)
  tollis_add_test(Platform SystemSoundsTest LIBS Tollis::Platform)
endif()
