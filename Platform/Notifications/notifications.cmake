target_sources(TollisPlatform PRIVATE
  Notifications/NotificationCenter.h Notifications/NotificationCenter.cpp)
if(TOLLIS_BUILD_TESTS)
  tollis_add_test(Platform NotificationCenterTest LIBS Tollis::Platform)
endif()
