target_sources(TollisPlatform PRIVATE
  Rendering/SoftwareRendering.h Rendering/SoftwareRendering.cpp)
if(TOLLIS_BUILD_TESTS)
  tollis_add_test(Platform SoftwareRenderingTest LIBS Tollis::Platform)
endif()
