target_sources(TollisPlatform PRIVATE
  Paths/Paths.h Paths/Paths.cpp
  Paths/AtomicFile.h Paths/AtomicFile.cpp)
if(TOLLIS_BUILD_TESTS)
  tollis_add_test(Platform PathsTest LIBS Tollis::Platform)
endif()
