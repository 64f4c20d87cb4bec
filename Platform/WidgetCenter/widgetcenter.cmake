target_sources(TollisPlatform PRIVATE
  WidgetCenter/WidgetCenter.h WidgetCenter/WidgetCenter.cpp
  WidgetCenter/WidgetReloadWatcher.h WidgetCenter/WidgetReloadWatcher.cpp)
if(TOLLIS_BUILD_TESTS)
  tollis_add_test(Platform WidgetCenterTest LIBS Tollis::Platform)
endif()
